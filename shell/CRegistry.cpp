/*
 * Wraps one key of the machine settings store, named by a root and a path, and keeps a snapshot of
 * its string values and sub-key names. GetKeyInfo rebuilds that snapshot whenever the key or root
 * changes or Refresh is called. GetName, GetValue and GetSubKey read only the snapshot, never the
 * store. The write methods each open the key, act and close it, so the handle in open_ is held
 * only briefly. values_ always ends with an empty entry.
 */
#include "shell/CRegistry.h"

#include "platform/basic/Strings.h"

namespace m = os::machine;
using basic::Variant;

namespace {
// Only a 16-bit integer counts as a position, so a long or a numeric string is looked up as a
// value name.
bool isPosition(const Variant& v) { return v.varType() == basic::vbInteger; }
}  // namespace

// key_ is still empty here, so OpenKey returns false at once and nothing is opened.
CRegistry::CRegistry() { setRoot(HKEY_LOCAL_MACHINE); }

// open_ is zero when no handle is held, so repeated calls close a handle only once.
void CRegistry::CloseKey() {
    if (open_ != 0) {
        m::CloseKey(open_);
        open_ = 0;
    }
}

// Creates or opens key_ into open_ and returns the store's disposition. Any other status raises,
// so no failure code is ever returned.
int16_t CRegistry::CreateEx() {
    uint32_t disposition = 0;
    const int32_t status = m::CreateKey(static_cast<m::Key>(root_), key_, "1", m::AllAccess, open_, &disposition);
    if (status == m::Success) return static_cast<int16_t>(disposition);
    if (status == m::BadKey) basic::Raise(ErrOpenKey, "CreateEx", "Cannot Open Parent Key");
    basic::Raise(ErrUnknown, "CreateEx", "Unknown Error: " + std::to_string(status));
}

// With AutoCreate on, the access argument is ignored and errors from CreateEx arrive as raised
// errors, not as false.
bool CRegistry::OpenKey(uint32_t access) {
    if (key_.empty() || root_ == 0) {
        open_ = 0;
        return false;
    }
    CloseKey();
    if (autoCreate_) {
        const int16_t disposition = CreateEx();
        return disposition == 1 || disposition == 2;
    }
    return m::OpenKey(static_cast<m::Key>(root_), key_, access, open_) == m::Success;
}

void CRegistry::GetKeyInfo() {
    try {
        CloseKey();
        if (autoCreate_) {
            CreateEx();
        } else if (m::OpenKey(static_cast<m::Key>(root_), key_, accessMask_, open_) != m::Success) {
            basic::Raise(ErrOpenKey, "GetKeyInfo", "Unable to open Key");
        }
        m::KeyInfo info;
        m::QueryInfoKey(open_, info);
        // Resets the list to the single empty entry that ValueCount leaves out of its count.
        values_.assign(1, {});
        subKeys_.clear();
        for (uint32_t i = 0;; ++i) {
            m::Value value;
            const int32_t status = m::EnumValue(open_, i, value);
            // The first value that is not a string ends the listing, so string values enumerated
            // after it are not listed. A listed value with no data raises.
            if (status == m::NoMoreItems || value.type != m::StringType) break;
            if (status != m::Success || value.dataSize == 0) basic::Raise(ErrOpenKey, "GetKeyInfo", "Unable to open Key");
            // Inserting before the last element keeps the empty entry last; after values a and b
            // the list is {a, b, {}} and ValueCount is 2.
            values_.insert(values_.end() - 1, {value.name, value.text});
        }
        int16_t subCount = 0;
        for (uint32_t i = 0;; ++i) {
            std::string name;
            const int32_t status = m::EnumKey(open_, i, name);
            if (status == m::NoMoreItems) break;
            if (status != m::Success) basic::Raise(ErrOpenKey, "GetKeyInfo", "Unable to open Key");
            subKeys_.push_back(name);
            ++subCount;
        }
        subKeyCount_ = subCount;
        CloseKey();
    } catch (...) {
        CloseKey();
        throw basic::Error(ErrOpenKey, "GetKeyInfo", "Unable to open Key");
    }
}

// The path is stored before listing, so a key that cannot be opened raises here with key_ already
// changed.
void CRegistry::setKey(const std::string& key) {
    key_ = key;
    GetKeyInfo();
}

void CRegistry::Refresh() { GetKeyInfo(); }

// Any handle this opens stays in open_ until the next CloseKey.
void CRegistry::setRoot(int32_t root) {
    root_ = root;
    try {
        OpenKey(0x1F);
    } catch (...) {
    }
}

void CRegistry::setValueCount(int16_t) {
    basic::Raise(ErrNoLet, "CRegistry.Let ValueCount", "The Let Property is not available");
}

// Position ValueCount is allowed and reads the trailing empty entry; with 2 values, position 2
// gives "".
std::string CRegistry::GetName(int16_t position) const {
    if (position < 0 || position > ValueCount()) return {};
    return values_[position].first;
}

std::string CRegistry::GetSubKey(int16_t position) const {
    // SubKeyCount can be set from outside: the list itself bounds the read.
    if (position < 0 || position >= subKeyCount_ || static_cast<size_t>(position) >= subKeys_.size()) return {};
    return subKeys_[position];
}

// A bad position raises, while an unknown name gives "". Names are compared in upper case, and the
// first match wins.
std::string CRegistry::GetValue(const Variant& nameOrPosition) const {
    if (isPosition(nameOrPosition)) {
        const int16_t position = basic::CInt(nameOrPosition);
        if (position < 0 || position > ValueCount())
            basic::Raise(basic::err::SubscriptOutOfRange, "CRegistry", "Subscript out of range");
        return values_[position].second;
    }
    const std::string name = basic::UCase(basic::CStr(nameOrPosition));
    for (const auto& [n, data] : values_)
        if (basic::UCase(n) == name) return data;
    return {};
}

// The snapshot is not refreshed after a write, so GetValue shows the new text only after Refresh.
// DeleteValue, by contrast, refreshes it.
bool CRegistry::SetValue(const Variant& nameOrPosition, const std::string& text) {
    const std::string name = isPosition(nameOrPosition) ? GetName(basic::CInt(nameOrPosition)) : basic::CStr(nameOrPosition);
    if (text.empty()) {
        DeleteValue(name);
        return false;
    }
    if (!OpenKey(0x6)) return false;
    const int32_t status = m::SetStringValue(open_, name, text);
    CloseKey();
    return status == m::Success;
}

bool CRegistry::DeleteValue(const std::string& name) {
    bool deleted = false;
    try {
        OpenKey(0x1F);
        deleted = m::DeleteValue(open_, name) == m::Success;
        CloseKey();
        GetKeyInfo();
    } catch (...) {
        CloseKey();
        return false;
    }
    return deleted;
}

// The appended path stays in key_ afterwards, so later calls act on the new sub-key. Any raised
// error gives false.
bool CRegistry::Create(const std::string& subKey, const Variant& valueName, const Variant& valueText) {
    bool result = false;
    try {
        if (subKey != key_) key_ = key_ + "\\" + subKey;
        if (CreateEx() != 0) {
            if (!valueName.isMissing())
                SetValue(basic::CStr(valueName), valueText.isMissing() ? std::string() : basic::CStr(valueText));
            result = true;
        }
    } catch (...) {
    }
    CloseKey();
    return result;
}

bool CRegistry::DeleteKey(const std::string& name) {
    try {
        return DeleteKeyAdv(name) == 0;
    } catch (...) {
        return false;
    }
}

std::string CRegistry::PathOf(const std::string& name) const { return key_.empty() ? name : key_ + "\\" + name; }

// Deletes name below key_ depth-first. For "A" holding "B", it opens A, sets key_ to "A", deletes
// B, restores key_, finds no child left and deletes A through its parent key_. It returns -1 when
// A or its parent cannot be opened.
int32_t CRegistry::DeleteKeyAdv(const std::string& name) {
    m::Key key = 0;
    if (m::OpenKey(static_cast<m::Key>(root_), PathOf(name), m::AllAccess, key) != m::Success) return -1;
    int32_t status = -1;
    for (;;) {
        std::string child;
        // The first child is always taken at position 0, because each deletion shifts the
        // remaining children up.
        if (m::EnumKey(key, 0, child) == m::NoMoreItems) {
            m::CloseKey(key);
            key = 0;
            m::Key parent = 0;
            // A parent that cannot be opened leaves the key in place: that is a failure even when
            // its sub-keys were deleted with success before.
            status = -1;
            if (m::OpenKey(static_cast<m::Key>(root_), key_, m::AllAccess, parent) == m::Success) {
                status = m::DeleteKey(parent, name);
                m::CloseKey(parent);
            }
            break;
        }
        const std::string saved = key_;
        key_ = PathOf(name);
        status = DeleteKeyAdv(child);
        key_ = saved;
        // A sub-key that cannot be deleted would be found again at position 0 for ever.
        if (status != 0) {
            m::CloseKey(key);
            basic::Raise(ErrUnknown, "CRegistry.DeleteKeyAdv",
                         "Cannot delete key " + PathOf(name) + "\\" + child + " (status " + std::to_string(status) + ")");
        }
    }
    if (key != 0) m::CloseKey(key);
    return status;
}
