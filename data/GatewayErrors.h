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

// A region given a parent that lies below it in its own tree: the regions of the loop would be
// reachable from no root, so gone from every tree.
constexpr int32_t kGatewayRegionLoop = basic::err::UserBase + 0x647;

// A sound-alike search for a retailer root given a name of blanks only.
constexpr int32_t kRetailerNameEmpty = basic::err::UserBase + 0x1588;

// The KPX sales processing asked for before a KPX distributor was chosen.
constexpr int32_t kKpxDistributorNotSet = basic::err::UserBase + 0x1589;

// An insert that stored no row or gave it no identity, where the new ID is needed (a batch
// whose lines carry its ID): the record keeps the ID it had.
constexpr int32_t kRecordNoIdentity = basic::err::UserBase + 0x650;

// A feed workbook whose content a stored batch holds already: its sales are stored once.
constexpr int32_t kFeedWorkbookImportedBefore = basic::err::UserBase + 0x66C;
