#pragma once
// One key of the machine settings store: a root and a key path. Opens the key (creating
// it by default), lists its string values and sub-keys, writes and deletes string values,
// creates sub-keys and deletes a key with everything below it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/Variant.h"
#include "platform/os/MachineSettings.h"

class CRegistry {
public:
    static constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
    static constexpr int32_t ErrOpenKey = static_cast<int32_t>(0x80040201u);
    static constexpr int32_t ErrUnknown = static_cast<int32_t>(0x80040209u);
    static constexpr int32_t ErrNoLet = static_cast<int32_t>(0x80040207u);

    CRegistry();

    bool DeleteValue(const std::string& name);
    std::string GetName(int16_t position) const;
    std::string GetSubKey(int16_t position) const;
    // A 16-bit integer is a position in the value list; anything else a value name.
    std::string GetValue(const basic::Variant& nameOrPosition) const;
    bool DeleteKey(const std::string& name);
    bool Create(const std::string& subKey, const basic::Variant& valueName = basic::Variant::Missing(),
                const basic::Variant& valueText = basic::Variant::Missing());
    void Refresh();
    // Writes a string value; an empty text deletes the value (and gives false).
    bool SetValue(const basic::Variant& nameOrPosition, const std::string& text);

    void setDefault(const std::string&) {}
    std::string Default() const { return {}; }
    // The values listed; the list ends in an empty entry that GetName and GetValue also give.
    int16_t ValueCount() const { return static_cast<int16_t>(values_.size() - 1); }
    [[noreturn]] void setValueCount(int16_t);
    bool AutoCreate() const { return autoCreate_; }
    void setAutoCreate(bool on) { autoCreate_ = on; }
    const std::string& Key() const { return key_; }
    // Stores the path and lists the key (creating it when AutoCreate is on).
    void setKey(const std::string& key);
    int32_t root() const { return root_; }
    // Stores the root and opens the key; errors are ignored.
    void setRoot(int32_t root);
    int16_t SubKeyCount() const { return subKeyCount_; }
    void setSubKeyCount(int16_t count) { subKeyCount_ = count; }

private:
    int32_t DeleteKeyAdv(const std::string& name);
    int16_t CreateEx();
    bool OpenKey(uint32_t access);
    void CloseKey();
    void GetKeyInfo();
    std::string PathOf(const std::string& name) const;

    int32_t root_ = HKEY_LOCAL_MACHINE;
    std::string key_;
    bool autoCreate_ = true;
    uint32_t accessMask_ = 0x1F;
    int16_t subKeyCount_ = 0;
    os::machine::Key open_ = 0;
    std::vector<std::pair<std::string, std::string>> values_{{}};
    std::vector<std::string> subKeys_;
};
