#pragma once
// The framework routines every part of the program calls: error number text, the
// null-safe typed read of a value, keyed-collection membership, and the version stamp.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/basic/Collection.h"
#include "platform/basic/Variant.h"

namespace FrameWork {

// 13 → "13"; negative numbers as "0x" and their 32-bit two's complement in hex (0x80040E31).
std::string ErrorNumberText(int32_t number);

// Reads a value as the given variant type code; Null, Empty and missing become "", 0 or false.
// A negative code picks Long, Double, Date or String from the value. Unknown codes give Empty.
basic::Variant ConvertType(const basic::Variant& value, int32_t typeCode);

// True when the collection answers for the key (a number is taken as a position).
bool CollectionKeyExists(const basic::Variant& key, const basic::Collection& collection);

// The running program's version: "major.minor.revision".
std::string GetVersionString();
int32_t GetVersionMajor();
int32_t GetVersionMinor();
int32_t GetVersionRevision();
// major × 100000 + minor × 1000 + revision; overflow raises 6.
basic::Variant GetVersionNumberFromLong(int32_t major, int32_t minor, int32_t revision);
// "3.2.118[:serial]" → 302118; fewer than three parts raise 9, a part that is no number 13.
int32_t GetVersionNumberFromString(std::string_view stamp);
// The text after the first ":", or "".
std::string GetSerialNumberFromString(std::string_view stamp);
// "yyyymmdd" and the seconds since midnight as "00000.00".
std::string GetTimeStampSerial();

}  // namespace FrameWork
