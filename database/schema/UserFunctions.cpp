#include "database/schema/UserFunctions.h"

#include <cctype>
#include <set>
#include <utility>

#include "database/functions/Functions.h"
#include "platform/basic/Strings.h"

namespace schema {

namespace {

using basic::Variant;

struct DependencyProbe {
    int32_t bit;
    const char* select;   // one row when a dependant exists; every '?' is the region ID
};

const std::vector<DependencyProbe>& retailerProbes() {
    static const std::vector<DependencyProbe> p{
        {0x1, "SELECT 1 FROM DistributorRetailerRegion WHERE RetailerRegionID = ?"},
        {0x2, "SELECT 1 FROM BuilderRetailerRegion WHERE RetailerRegionID = ?"},
        {0x2, "SELECT 1 FROM BuilderActual WHERE RetailerRegionID = ?"},
        {0x4, "SELECT 1 FROM RetailerRegionPayment WHERE RetailerRegionID = ?"},
        {0x4, "SELECT 1 FROM RetailerRegionPaymentAdjust WHERE RetailerRegionID = ?"},
        {0x4, "SELECT 1 FROM RetailMillAllocPayment WHERE RegionID = ?"},
        {0x4, "SELECT 1 FROM RebatePaymentTrans WHERE RegionTypeCode = 'R' AND RegionID = ?"},
        {0x8, "SELECT 1 FROM RetailerRegionRebateInfo WHERE RetailerRegionID = ?"},
        {0x8, "SELECT 1 FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionID = ?"},
        {0x8, "SELECT 1 FROM RebateProgramNotes WHERE RegionTypeCode = 'R' AND RegionID = ?"},
        {0x10, "SELECT 1 FROM RetailerRegionAccrual WHERE RetailerRegionID = ?"},
        {0x10, "SELECT 1 FROM AccrualHeaders WHERE RegionTypeCode = 'R' AND RegionID = ?"},
        {0x20, "SELECT 1 FROM RetailerRegionSales WHERE RetailerRegionID = ?"},
        {0x20, "SELECT 1 FROM DistroRetailVolume WHERE RetailerRegionID = ?"},
        {0x40, "SELECT 1 FROM RetailMillAlloc WHERE RetailerRegionID = ?"},
        {0x40, "SELECT 1 FROM RetailMillAllocByRetailerRegion WHERE RetailerRegionID = ?"},
        {0x80, "SELECT 1 FROM KPXShipTo WHERE RetailerRegionID = ?"},
        {0x80, "SELECT 1 FROM TamberShipTo WHERE RetailerRegionID = ?"},
        {0x100, "SELECT 1 FROM RetailerRegionCoefficient WHERE RetailerRegionID = ?"},
        {0x200, "SELECT 1 FROM RetailerRetire WHERE RetailerRegionID = ?"},
        {0x200, "SELECT 1 FROM RetailerRebateVisualOption WHERE RetailerRegionID = ?"},
        {0x400, "SELECT 1 FROM RetailerRegion WHERE (DivisionID = ? OR AliasTo = ?) AND RetailerRegionID <> ?"},
        {0x800, "SELECT 1 FROM CustomerAddresses WHERE RegionTypeCode = 'R' AND RegionID = ?"},
        {0x800, "SELECT 1 FROM RegionMarkets WHERE RegionTypeCode = 'R' AND RegionID = ?"},
        {0x10000, "SELECT 1 FROM RetailerRegion WHERE RetailerRegionParentID = ? AND RetailerRegionID <> ?"},
    };
    return p;
}

const std::vector<DependencyProbe>& builderProbes() {
    static const std::vector<DependencyProbe> p{
        {0x2, "SELECT 1 FROM BuilderRetailerRegion WHERE BuilderRegionID = ?"},
        {0x4, "SELECT 1 FROM BuilderRegionPayment WHERE BuilderRegionID = ?"},
        {0x4, "SELECT 1 FROM RebatePaymentTrans WHERE COALESCE(RegionTypeCode, 'B') = 'B' AND RegionID = ?"},
        {0x4, "SELECT 1 FROM BuilderRegionPaymentAdjust WHERE BuilderID = ?"},
        {0x4, "SELECT 1 FROM BuilderMillAllocPayment WHERE BuilderID = ?"},
        {0x8, "SELECT 1 FROM BuilderRebateBaseAmt WHERE BuilderRegionID = ?"},
        {0x8, "SELECT 1 FROM RebateProgramNotes WHERE RegionTypeCode = 'B' AND RegionID = ?"},
        {0x10, "SELECT 1 FROM BuilderRegionAccrual WHERE BuilderRegionID = ?"},
        {0x10, "SELECT 1 FROM AccrualHeaders WHERE RegionTypeCode = 'B' AND RegionID = ?"},
        {0x20, "SELECT 1 FROM BuilderActual WHERE BuilderRegionID = ?"},
        {0x100, "SELECT 1 FROM BuilderCoefficient WHERE BuilderRegionID = ?"},
        {0x800, "SELECT 1 FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = ?"},
        {0x800, "SELECT 1 FROM RegionMarkets WHERE RegionTypeCode = 'B' AND RegionID = ?"},
        {0x800, "SELECT 1 FROM BuilderRetire WHERE BuilderRegionID = ?"},
        {0x1000, "SELECT 1 FROM SturdonPlans WHERE COALESCE(RegionTypeCode, 'B') = 'B' AND RegionID = ?"},
        {0x1000, "SELECT 1 FROM SturdonInvoiceHeaders WHERE COALESCE(RegionTypeCode, 'B') = 'B' AND RegionID = ?"},
        {0x1000, "SELECT 1 FROM SturdonPayments WHERE COALESCE(RegionTypeCode, 'B') = 'B' AND RegionID = ?"},
        {0x10000, "SELECT 1 FROM BuilderRegion WHERE BuilderRegionParentID = ? AND BuilderRegionID <> ?"},
    };
    return p;
}

const std::vector<DependencyProbe>& distributorProbes() {
    static const std::vector<DependencyProbe> p{
        {0x1, "SELECT 1 FROM DistributorRetailerRegion WHERE DistributorRegionID = ?"},
        {0x1, "SELECT 1 FROM BuilderRetailerRegion WHERE DistributorRegionID = ?"},
        {0x1, "SELECT 1 FROM BuilderActual WHERE DistributorRegionID = ?"},
        {0x20, "SELECT 1 FROM DistributorSales WHERE DistributorRegionID = ?"},
        {0x20, "SELECT 1 FROM RetailerRegionSales WHERE DistributorRegionID = ?"},
        {0x40, "SELECT 1 FROM MillDistributor WHERE DistributorRegionID = ?"},
        {0x100, "SELECT 1 FROM DistributorCoefficient WHERE DistributorRegionID = ?"},
        {0x200, "SELECT 1 FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = ?"},
        {0x200, "SELECT 1 FROM RegionMarkets WHERE RegionTypeCode = 'D' AND RegionID = ?"},
        {0x400, "SELECT 1 FROM FeedDistributors WHERE DistributorRegionID = ?"},
        {0x10000, "SELECT 1 FROM DistributorRegion WHERE DistributorRegionParentID = ? AND DistributorRegionID <> ?"},
    };
    return p;
}

// One query answers every probe: SELECT EXISTS(p1), EXISTS(p2), …
int32_t dependencyBits(functions::UdfContext& db, const std::vector<DependencyProbe>& probes, int32_t id) {
    if (id <= 0) return 0;
    std::string sql = "SELECT ";
    std::vector<Variant> params;
    for (size_t i = 0; i < probes.size(); ++i) {
        sql += (i ? ", " : "") + std::string("EXISTS (") + probes[i].select + ")";
        for (const char* c = probes[i].select; *c; ++c)
            if (*c == '?') params.emplace_back(id);
    }
    auto rows = db.query(sql, params);
    int32_t bits = 0;
    if (rows.empty()) return 0;
    for (size_t i = 0; i < probes.size() && i < rows[0].size(); ++i)
        if (!rows[0][i].isNull() && rows[0][i].toLong() != 0) bits |= probes[i].bit;
    return bits;
}

int32_t countOf(functions::UdfContext& db, const char* sql, int32_t id) {
    auto rows = db.query(sql, {Variant(id)});
    if (rows.empty() || rows[0].empty() || rows[0][0].isNull()) return 0;
    return rows[0][0].toLong();
}

// Text of a value with trailing blanks dropped; Null, Empty and Missing give "".
std::string textOf(const Variant& v) {
    if (v.isNull() || v.isEmpty() || v.isMissing()) return {};
    std::string s = v.toString();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

bool argumentID(const Variant& v, int32_t& id) {
    if (v.isNull() || v.isEmpty() || v.isMissing()) return false;
    try {
        id = v.toLong();
        return true;
    } catch (...) {
        return false;
    }
}

std::string typeOf(const Variant& v) {
    return basic::UCase(textOf(v));
}

// The region's own name and its parent's ID.
struct RegionName {
    std::string name;
    Variant parent;
};
bool regionName(functions::UdfContext& db, int32_t id, const std::string& type, RegionName& out) {
    if (type == "R") {
        auto rows = db.query("SELECT RetailerRegionDesc, RetailerStoreState, RetailerStoreNo, Attributes, "
                             "RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = ?",
                             {Variant(id)});
        if (rows.empty()) return false;
        const auto& r = rows[0];
        bool store = !r[3].isNull() && (r[3].toLong() & 0x4) != 0;
        out.name = store ? textOf(properName(Variant::Null(), Variant::Null(), r[0], r[1], r[2])) : textOf(r[0]);
        out.parent = r[4];
        return true;
    }
    if (type == "B") {
        auto rows = db.query("SELECT BuilderRegionName, BuilderRegionState, BuilderRegionParentID "
                             "FROM BuilderRegion WHERE BuilderRegionID = ?",
                             {Variant(id)});
        if (rows.empty()) return false;
        out.name = textOf(properName(Variant::Null(), Variant::Null(), rows[0][0], rows[0][1], Variant::Null()));
        out.parent = rows[0][2];
        return true;
    }
    if (type == "D") {
        auto rows = db.query("SELECT DistributorRegionName, DistributorRegionLocation, DistributorRegionState, "
                             "DistributorRegionParentID FROM DistributorRegion WHERE DistributorRegionID = ?",
                             {Variant(id)});
        if (rows.empty()) return false;
        // "name - location, state": the name takes the parent's place of the general rule.
        out.name = textOf(properName(rows[0][0], rows[0][1], Variant::Null(), rows[0][2], Variant::Null()));
        out.parent = rows[0][3];
        return true;
    }
    return false;
}

}  // namespace

int32_t retailerRegionDependencies(functions::UdfContext& db, int32_t id) {
    return dependencyBits(db, retailerProbes(), id);
}
int32_t builderRegionDependencies(functions::UdfContext& db, int32_t id) {
    return dependencyBits(db, builderProbes(), id);
}
int32_t distributorRegionDependencies(functions::UdfContext& db, int32_t id) {
    return dependencyBits(db, distributorProbes(), id);
}
namespace {
const char* const kDistroRetailSalesCount = "SELECT COUNT(*) FROM RetailerRegionSales WHERE DistroRetailID = ?";
const char* const kBuilderRetailActualsCount = "SELECT COUNT(*) FROM BuilderActual WHERE BuilderRetailID = ?";
}  // namespace

int32_t distroRetailRegionDependencies(functions::UdfContext& db, int32_t id) {
    return countOf(db, kDistroRetailSalesCount, id);
}
int32_t builderRetailRegionDependencies(functions::UdfContext& db, int32_t id) {
    return countOf(db, kBuilderRetailActualsCount, id);
}

Variant properName(const Variant& parentName, const Variant& name, const Variant& desc, const Variant& state,
                   const Variant& storeNo) {
    std::string parent = textOf(parentName), own = textOf(name), st = textOf(state), no = textOf(storeNo);
    if (own.empty()) own = textOf(desc);
    std::string r = parent;
    if (!own.empty()) r += (r.empty() ? "" : " - ") + own;
    if (!st.empty()) r += (r.empty() ? "" : ", ") + st;
    if (!no.empty()) r += (r.empty() ? "#" : " #") + no;
    if (r.empty()) return Variant::Null();
    return Variant(r);
}

Variant properNameFromID(functions::UdfContext& db, int32_t id, const std::string& type) {
    RegionName n;
    if (!regionName(db, id, type, n)) return Variant::Null();
    return Variant(n.name);
}

Variant properNamesFromID(functions::UdfContext& db, int32_t id, const std::string& type, int32_t levels) {
    RegionName n;
    if (!regionName(db, id, type, n)) return Variant::Null();
    std::string path = n.name;
    std::set<int32_t> seen{id};
    int32_t parent = 0;
    // Up the tree until a root, a missing parent, a loop or the asked number of levels.
    for (int shown = 0; (levels < 0 || shown < levels) && argumentID(n.parent, parent) && !seen.count(parent);
         ++shown) {
        seen.insert(parent);
        if (!regionName(db, parent, type, n)) break;
        path = n.name + " - " + path;
    }
    return Variant(path);
}

namespace {

// ---- the same functions in a PostgreSQL database ----

// The dependency word from the same probes: each '?' is the region ID.
std::string postgresDependencies(const char* name, const std::vector<DependencyProbe>& probes) {
    std::string bits;
    for (size_t i = 0; i < probes.size(); ++i) {
        std::string select;
        for (const char* c = probes[i].select; *c; ++c) select += *c == '?' ? std::string("k") : std::string(1, *c);
        bits += std::string(i ? " |\n    " : "") + "(CASE WHEN EXISTS (" + select + ") THEN " + std::to_string(probes[i].bit) +
                " ELSE 0 END)";
    }
    return "CREATE OR REPLACE FUNCTION " + std::string(name) + "(id numeric) RETURNS integer LANGUAGE plpgsql STABLE AS $$\n"
           "DECLARE k integer; bits integer;\nBEGIN\n"
           "  IF id IS NULL OR id <= 0 THEN RETURN 0; END IF;\n  k := trunc(id);\n"
           "  SELECT " + bits + "\n  INTO bits;\n  RETURN bits;\nEND $$";
}

std::string postgresCount(const char* name, const char* select) {
    std::string sql;
    for (const char* c = select; *c; ++c) sql += *c == '?' ? std::string("k") : std::string(1, *c);
    return "CREATE OR REPLACE FUNCTION " + std::string(name) + "(id numeric) RETURNS integer LANGUAGE plpgsql STABLE AS $$\n"
           "DECLARE k integer;\nBEGIN\n  IF id IS NULL THEN RETURN 0; END IF;\n  k := trunc(id);\n"
           "  RETURN (" + sql + ")::integer;\nEND $$";
}

const char* const kPostgresProperName = R"SQL(CREATE OR REPLACE FUNCTION udf_ProperName(parent text, name text, descr text, state text, store text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE ws text := E' \t\n\r\f\v';
  r text := coalesce(rtrim(parent, ws), '');
  o text := coalesce(rtrim(name, ws), '');
  st text := coalesce(rtrim(state, ws), '');
  n text := coalesce(rtrim(store, ws), '');
BEGIN
  IF o = '' THEN o := coalesce(rtrim(descr, ws), ''); END IF;
  IF o <> '' THEN r := r || CASE WHEN r = '' THEN '' ELSE ' - ' END || o; END IF;
  IF st <> '' THEN r := r || CASE WHEN r = '' THEN '' ELSE ', ' END || st; END IF;
  IF n <> '' THEN r := r || CASE WHEN r = '' THEN '#' ELSE ' #' END || n; END IF;
  IF r = '' THEN RETURN NULL; END IF;
  RETURN r;
END $$)SQL";

// A region's own name and its parent (regionName above).
const char* const kPostgresRegionName = R"SQL(CREATE OR REPLACE FUNCTION udf_region_name(id integer, kind text, OUT known boolean, OUT name text, OUT parent integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE t text := upper(rtrim(coalesce(kind, ''), E' \t\n\r\f\v'));
BEGIN
  known := false;
  IF t = 'R' THEN
    SELECT true, CASE WHEN coalesce(Attributes, 0) & 4 <> 0
                      THEN udf_ProperName(NULL, NULL, RetailerRegionDesc, RetailerStoreState, RetailerStoreNo)
                      ELSE rtrim(RetailerRegionDesc, E' \t\n\r\f\v') END, RetailerRegionParentID
      INTO known, name, parent FROM RetailerRegion WHERE RetailerRegionID = id;
  ELSIF t = 'B' THEN
    SELECT true, udf_ProperName(NULL, NULL, BuilderRegionName, BuilderRegionState, NULL), BuilderRegionParentID
      INTO known, name, parent FROM BuilderRegion WHERE BuilderRegionID = id;
  ELSIF t = 'D' THEN
    SELECT true, udf_ProperName(DistributorRegionName, DistributorRegionLocation, NULL, DistributorRegionState, NULL),
           DistributorRegionParentID
      INTO known, name, parent FROM DistributorRegion WHERE DistributorRegionID = id;
  END IF;
  known := coalesce(known, false);
  name := coalesce(name, '');
END $$;
CREATE OR REPLACE FUNCTION udf_ProperNameFromID(id numeric, kind text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE r record;
BEGIN
  IF id IS NULL THEN RETURN NULL; END IF;
  r := udf_region_name(trunc(id)::integer, kind);
  IF NOT r.known THEN RETURN NULL; END IF;
  RETURN r.name;
END $$)SQL";

const char* const kPostgresProperNames = R"SQL(CREATE OR REPLACE FUNCTION udf_ProperNamesFromID(id numeric, kind text, levels numeric) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE r record; path text; seen integer[]; shown integer := 0; lv integer := coalesce(trunc(levels)::integer, -1);
BEGIN
  IF id IS NULL THEN RETURN NULL; END IF;
  r := udf_region_name(trunc(id)::integer, kind);
  IF NOT r.known THEN RETURN NULL; END IF;
  path := r.name;
  seen := ARRAY[trunc(id)::integer];
  WHILE (lv < 0 OR shown < lv) AND r.parent IS NOT NULL AND NOT (r.parent = ANY(seen)) LOOP
    seen := seen || r.parent;
    r := udf_region_name(r.parent, kind);
    EXIT WHEN NOT r.known;
    path := r.name || ' - ' || path;
    shown := shown + 1;
  END LOOP;
  RETURN path;
END $$)SQL";

}  // namespace

void registerUserFunctions() {
    using functions::SqlType;
    using functions::UdfContext;
    auto dependency = [](int32_t (*fn)(UdfContext&, int32_t)) {
        return [fn](UdfContext& db, const std::vector<Variant>& a) -> Variant {
            int32_t id = 0;
            return Variant(argumentID(a[0], id) ? fn(db, id) : int32_t{0});
        };
    };
    functions::RegisterUserFunction({"udf_RetailerRegionDependencies", 1, SqlType::Int,
                                     dependency(&retailerRegionDependencies),
                                     postgresDependencies("udf_RetailerRegionDependencies", retailerProbes())});
    functions::RegisterUserFunction({"udf_BuilderRegionDependencies", 1, SqlType::Int,
                                     dependency(&builderRegionDependencies),
                                     postgresDependencies("udf_BuilderRegionDependencies", builderProbes())});
    functions::RegisterUserFunction({"udf_DistributorRegionDependencies", 1, SqlType::Int,
                                     dependency(&distributorRegionDependencies),
                                     postgresDependencies("udf_DistributorRegionDependencies", distributorProbes())});
    functions::RegisterUserFunction(
        {"udf_DistroRetailRegionDependencies", 1, SqlType::Int, dependency(&distroRetailRegionDependencies),
         postgresCount("udf_DistroRetailRegionDependencies", kDistroRetailSalesCount)});
    functions::RegisterUserFunction(
        {"udf_BuilderRetailRegionDependencies", 1, SqlType::Int, dependency(&builderRetailRegionDependencies),
         postgresCount("udf_BuilderRetailRegionDependencies", kBuilderRetailActualsCount)});
    functions::RegisterUserFunction({"udf_ProperName", 5, SqlType::Text,
                                     [](UdfContext&, const std::vector<Variant>& a) {
                                         return properName(a[0], a[1], a[2], a[3], a[4]);
                                     },
                                     kPostgresProperName,
                                     {true, true, true, true, true}});
    // udf_region_name, which both name functions use, is created with the first of them.
    functions::RegisterUserFunction(
        {"udf_ProperNameFromID", 2, SqlType::Text,
         [](UdfContext& db, const std::vector<Variant>& a) {
             int32_t id = 0;
             return argumentID(a[0], id) ? properNameFromID(db, id, typeOf(a[1])) : Variant::Null();
         },
         kPostgresRegionName});
    functions::RegisterUserFunction(
        {"udf_ProperNamesFromID", 3, SqlType::Text,
         [](UdfContext& db, const std::vector<Variant>& a) {
             int32_t id = 0, levels = -1;
             if (!argumentID(a[0], id)) return Variant::Null();
             if (!argumentID(a[2], levels)) levels = -1;
             return properNamesFromID(db, id, typeOf(a[1]), levels);
         },
         kPostgresProperNames});
}

}  // namespace schema
