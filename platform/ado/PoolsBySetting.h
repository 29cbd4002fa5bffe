#pragma once
// A provider's pools of physical connections looked up by the connection setting as a caller
// gives it: every call names its connection again, and what the setting means (a file, a
// server's database) is worked out once per setting.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ado {

template <class Pool>
class PoolsBySetting {
public:
    // `poolFor(setting)` finds or makes the pool the setting means; it runs outside the lock.
    template <class PoolFor>
    std::shared_ptr<Pool> get(const std::string& setting, PoolFor&& poolFor) {
        {
            std::lock_guard lock(mutex_);
            auto it = bySetting_.find(setting);
            if (it != bySetting_.end()) return it->second;
        }
        std::shared_ptr<Pool> pool = poolFor(setting);
        std::lock_guard lock(mutex_);
        // Settings are few; a program that makes many (tests) starts the table afresh.
        if (bySetting_.size() > 256) bySetting_.clear();
        bySetting_[setting] = pool;
        return pool;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Pool>> bySetting_;
};

}  // namespace ado
