#pragma once
// The numbers of the errors the gateway's query methods raise themselves.
#include <cstdint>

#include "platform/basic/Error.h"

// An argument a query refuses to put into its statement: an ID list holding more than IDs, a
// date text that is no date. The source names the method: "[clsDB.<method>]".
constexpr int32_t kGatewayArgumentError = basic::err::UserBase + 0x645;

// A delete the database answered by keeping the row (a row still in use elsewhere), which the
// caller would otherwise take for done.
constexpr int32_t kGatewayRowKept = basic::err::UserBase + 0x646;
