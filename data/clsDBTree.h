#pragma once
// Reading a customer hierarchy (rows that name their parent) one generation at a time, and
// flattening it into pre-order. Each generation's query names its parents' IDs, read the
// generation before, so no statement grows with the depth of the hierarchy.
//
//   clsDBTree          builds and runs the query of generation 0 (the roots), 1, 2, … one
//                      per Execute; readers stop at the first recordset without rows.
//   clsDBTreePreorder  reads every generation of a tree and returns its nodes in pre-order,
//                      every node followed at once by its whole subtree.
//   clsDBTreeNode      one node of that list.
//
// Parent links that loop (a region reached again in a later generation) stop the reading
// with error TreeCycleError naming the region, instead of reading for ever.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/SQLExec.h"

// The number of the error raised when the parent links form a cycle.
constexpr int32_t kTreeCycleError = basic::err::UserBase + 0x641;

class clsDBTree : public basic::Object {
public:
    std::string typeName() const override { return "clsDBTree"; }

    // Binds the tree's own command layer (one test connection).
    void setConnectString(const std::string& connectString) { exec_->setConnectString(connectString); }
    const std::string& ConnectString() const { return exec_->ConnectString(); }

    void setBaseQuery(std::string text) { baseQuery_ = std::move(text); }
    void setBaseOrderBy(std::string text) { baseOrder_ = std::move(text); }
    // Both end in an IN and "(": one is added when the text does not end in it.
    void setRecurQuery(std::string text);
    void setFieldQuery(std::string text);
    void setFieldOrderBy(std::string text) { fieldOrder_ = std::move(text); }
    void setBaseFieldQuery(std::string text) { baseFieldQuery_ = std::move(text); }

    int16_t Generation() const { return generation_; }
    // Setting it to 0 starts the reading again.
    void setGeneration(int16_t generation);

    // The rows of the current generation (client-side, updatable); then the generation goes up.
    std::shared_ptr<ado::Recordset> Execute();

    // The SQL text of a generation as one statement (for the readers' tests and tools).
    // Execute sends the same query with the IDs of the parents, read one generation at a
    // time, in place of the nested subqueries, so that a deep hierarchy reads as a flat one.
    std::string GenerationSQL(int16_t generation) const;

private:
    std::string buildClause(int16_t generation) const;
    std::vector<int32_t> keysOf(const std::string& sql) const;
    std::vector<int32_t> parentKeys(int16_t generation) const;

    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    std::string baseQuery_, recurQuery_, baseFieldQuery_, fieldQuery_, baseOrder_, fieldOrder_;
    int16_t generation_ = 0;
    std::set<int32_t> seen_;   // keys read in the generations so far
    std::vector<int32_t> parents_;   // the parents' IDs of generation parentsOf_ (0: none kept)
    int16_t parentsOf_ = 0;
};

class clsDBTreeNode : public basic::Object {
public:
    std::string typeName() const override { return "clsDBTreeNode"; }
    int32_t ID() const { return id_; }
    void setID(int32_t id) { id_ = id; }
    const basic::Variant& Value() const { return value_; }
    void setValue(basic::Variant value) { value_ = std::move(value); }
    int32_t Depth() const { return depth_; }
    void setDepth(int32_t depth) { depth_ = depth; }
    const basic::Variant& ParentID() const { return parentID_; }
    void setParentID(basic::Variant parent) { parentID_ = std::move(parent); }

private:
    int32_t id_ = 0;
    basic::Variant value_;
    int32_t depth_ = 0;
    basic::Variant parentID_;
};

// The nodes in pre-order from index 0; every slot after the last node holds no node, and
// there is always at least one such slot. Readers stop at the first empty slot.
using TreeNodeArray = std::vector<std::shared_ptr<clsDBTreeNode>>;
// No value when the hierarchy has no root row.
using TreeTraversal = std::optional<TreeNodeArray>;

class clsDBTreePreorder : public basic::Object {
public:
    std::string typeName() const override { return "clsDBTreePreorder"; }
    void setKeyFieldName(std::string name) { keyField_ = std::move(name); }
    void setValueFieldName(std::string name) { valueField_ = std::move(name); }
    void setParentKeyFieldName(std::string name) { parentField_ = std::move(name); }

    // Reads every generation of `tree` (set to generation 0) and returns the nodes.
    TreeTraversal Execute(clsDBTree& tree);

private:
    // One generation: its recordset (kept, with its connection, as long as the flattener) and
    // each row's key, parent and value as read, with the rows of each parent in row order.
    struct Row {
        basic::Variant key, parent, value;
    };
    struct Level {
        std::shared_ptr<ado::Recordset> rs;
        std::vector<Row> rows;
        std::unordered_map<int32_t, std::vector<size_t>> children;
    };
    void AddLevel(std::shared_ptr<ado::Recordset> rs);
    void AddNode(std::shared_ptr<clsDBTreeNode> node);
    void TraverseChildren(int32_t parentID, size_t depth);
    std::shared_ptr<clsDBTreeNode> CreateNode(const Row& row, int32_t depth);

    std::string keyField_, valueField_, parentField_;
    std::vector<Level> levels_;
    TreeNodeArray nodes_ = TreeNodeArray(26);
    size_t nodeCount_ = 0;
};
