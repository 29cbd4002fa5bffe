#include "data/clsDBTree.h"

#include "platform/basic/Strings.h"

namespace dbtree_detail {

std::string withOpeningParenthesis(std::string text) {
    if (text.empty() || text.back() != '(') text += "(";
    return text;
}

}  // namespace dbtree_detail

// ---- clsDBTree ----

void clsDBTree::setRecurQuery(std::string text) { recurQuery_ = dbtree_detail::withOpeningParenthesis(std::move(text)); }
void clsDBTree::setFieldQuery(std::string text) { fieldQuery_ = dbtree_detail::withOpeningParenthesis(std::move(text)); }

void clsDBTree::setGeneration(int16_t generation) {
    generation_ = generation;
    if (generation == 0) seen_.clear();
    parentsOf_ = 0;
    parents_.clear();
}

std::string clsDBTree::buildClause(int16_t generation) const {
    try {
        // Generation n's parents: the roots nested inside n recursive queries.
        std::string clause = baseQuery_ + ")";
        for (int16_t n = 1; n <= generation; ++n) clause = recurQuery_ + clause + ")";
        return clause;
    } catch (...) { basic::Reraise("[clsDBTree_BuildClause]"); }
}

std::string clsDBTree::GenerationSQL(int16_t generation) const {
    if (generation <= 0) return baseFieldQuery_ + baseOrder_;
    return fieldQuery_ + buildClause(static_cast<int16_t>(generation - 1)) + fieldOrder_;
}

namespace {

// The IDs as the inside of an IN list; NULL, which matches nothing, when there are none.
std::string idList(const std::vector<int32_t>& ids) {
    if (ids.empty()) return "NULL";
    std::string text;
    for (int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

}  // namespace

std::vector<int32_t> clsDBTree::keysOf(const std::string& sql) const {
    std::vector<int32_t> keys;
    auto rs = exec_->RunSQLReturnRS(sql, {});
    if (rs->State() != ado::adStateOpen || (rs->BOF() && rs->EOF_())) return keys;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const basic::Variant& key = rs->Fields(basic::Variant(int32_t{0})).Value();
        if (basic::IsNumeric(key)) keys.push_back(key.toLong());
    }
    return keys;
}

std::vector<int32_t> clsDBTree::parentKeys(int16_t generation) const {
    // The IDs the nested clause of GenerationSQL would give, read one level at a time: a
    // statement that nests a subquery per level overflows the parser of the embedded database
    // about ten levels down. The IDs of the generation before are kept, so a reading in order
    // runs one query per level here.
    int16_t from = (parentsOf_ >= 1 && parentsOf_ < generation) ? parentsOf_ : 0;
    std::vector<int32_t> ids = from > 0 ? parents_ : std::vector<int32_t>{};
    for (int16_t g = static_cast<int16_t>(from + 1); g <= generation; ++g)
        ids = g == 1 ? keysOf(baseQuery_) : keysOf(recurQuery_ + idList(ids) + ")");
    return ids;
}

std::shared_ptr<ado::Recordset> clsDBTree::Execute() {
    try {
        std::vector<int32_t> parents;
        std::string sql;
        if (generation_ <= 0) {
            sql = GenerationSQL(generation_);
        } else {
            parents = parentKeys(generation_);
            sql = fieldQuery_ + idList(parents) + ")" + fieldOrder_;
        }
        auto rs = exec_->RunSQLReturnRS_RW(sql, {});
        // A region met again in a later generation means the parent links loop: every
        // generation from here on would be non-empty.
        std::vector<int32_t> keys;
        if (rs->State() == ado::adStateOpen && !(rs->BOF() && rs->EOF_())) {
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                const basic::Variant& key = rs->Fields(basic::Variant(int32_t{0})).Value();
                if (!basic::IsNumeric(key)) continue;
                int32_t id = key.toLong();
                if (seen_.count(id))
                    basic::Raise(kTreeCycleError, "[clsDBTree_Execute]",
                                 "The parent links of region " + std::to_string(id) +
                                     " form a cycle: it comes back in generation " + std::to_string(generation_) +
                                     " of the tree. Correct its parent before reading the tree.");
                keys.push_back(id);
            }
            rs->MoveFirst();
        }
        seen_.insert(keys.begin(), keys.end());
        if (generation_ >= 1) {
            parents_ = std::move(parents);
            parentsOf_ = generation_;
        }
        ++generation_;
        return rs;
    } catch (...) { basic::Reraise("[clsDBTree_Execute]"); }
}

// ---- clsDBTreePreorder ----

TreeTraversal clsDBTreePreorder::Execute(clsDBTree& tree) {
    try {
        auto rs = tree.Execute();
        while (rs->State() == ado::adStateOpen && !(rs->BOF() && rs->EOF_())) {
            AddLevel(rs);
            rs = tree.Execute();
        }
        if (levels_.empty()) return std::nullopt;
        for (const Row& row : levels_[0].rows) {
            auto node = CreateNode(row, 0);
            AddNode(node);
            TraverseChildren(node->ID(), 1);
        }
        return nodes_;
    } catch (...) { basic::Reraise("[clsDBTreePreorder_Execute]"); }
}

void clsDBTreePreorder::AddLevel(std::shared_ptr<ado::Recordset> rs) {
    try {
        // The rows of each parent are noted once, so that the children of a node are found
        // without scanning the generation once per parent.
        Level level{rs, {}, {}};
        ado::Field key = rs->Fields(basic::Variant(keyField_));
        ado::Field parent = rs->Fields(basic::Variant(parentField_));
        ado::Field value = rs->Fields(basic::Variant(valueField_));
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            level.rows.push_back(Row{key.Value(), parent.Value(), value.Value()});
            const basic::Variant& p = level.rows.back().parent;
            if (basic::IsNumeric(p)) level.children[basic::CLng(p)].push_back(level.rows.size() - 1);
        }
        rs->MoveFirst();
        levels_.push_back(std::move(level));
    } catch (...) { basic::Reraise("[clsDBTreePreorder_AddLevel]"); }
}

void clsDBTreePreorder::AddNode(std::shared_ptr<clsDBTreeNode> node) {
    try {
        if (nodeCount_ == nodes_.size() - 1) nodes_.resize(nodes_.size() + 25);
        nodes_[nodeCount_++] = std::move(node);
    } catch (...) { basic::Reraise("[clsDBTreePreorder.AddNode]"); }
}

void clsDBTreePreorder::TraverseChildren(int32_t parentID, size_t depth) {
    try {
        if (depth >= levels_.size()) return;
        const Level& level = levels_[depth];
        auto found = level.children.find(parentID);
        if (found == level.children.end()) return;
        for (size_t index : found->second) {
            auto node = CreateNode(level.rows[index], static_cast<int32_t>(depth));
            AddNode(node);
            TraverseChildren(node->ID(), depth + 1);
        }
    } catch (...) { basic::Reraise("[clsDBTreePreorder_TraverseChildren]"); }
}

std::shared_ptr<clsDBTreeNode> clsDBTreePreorder::CreateNode(const Row& row, int32_t depth) {
    try {
        auto node = std::make_shared<clsDBTreeNode>();
        node->setDepth(depth);
        node->setID(basic::CLng(row.key));
        node->setParentID(row.parent);
        node->setValue(row.value);
        return node;
    } catch (...) { basic::Reraise("[clsDBTreePreorder_CreateNode]"); }
}
