#pragma once
// Arrays that grow by 20 places as items are appended: 32-bit numbers (ship-to lists)
// and message texts gathered by imports, exports and reports.
#include <cstdint>
#include <string>
#include <vector>

class clsArrayBuilderLong {
public:
    void AddElement(int32_t value);
    void TrimArray();   // no items raises 9 and keeps the storage
    std::vector<int32_t> ResultArray() const { return storage_; }
    int32_t ArraySize() const { return size_; }

private:
    std::vector<int32_t> storage_ = std::vector<int32_t>(21, 0);
    int32_t size_ = 0;
};

class clsMessenger {
public:
    void AddMessage(const std::string& message);
    std::vector<std::string> Messages() const { return storage_; }
    int32_t MessageCount() const { return count_; }

private:
    std::vector<std::string> storage_ = std::vector<std::string>(21);
    int32_t count_ = 0;
};
