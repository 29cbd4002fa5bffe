#pragma once
// One worksheet row of mill adjustments that share a note, as the rebate generator places
// them: the note (Key), the row, the mills already placed in it, and the next row of the same
// note, so that the rows of one note form a chain held by its head.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class clsTextMatrix {
public:
    clsTextMatrix();

    const std::string& Key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    int32_t row() const { return row_; }
    void setRow(int32_t row) { row_ = row; }

    std::shared_ptr<clsTextMatrix> GetNextMatrix() const { return next_; }
    // Appends the matrix at the end of the chain that continues from this one.
    void AddMatrix(std::shared_ptr<clsTextMatrix> matrix);
    bool IndexExists(int32_t index) const;
    // Stores the index behind the last one; a value stored already is stored again.
    void AddIndex(int32_t index);

    // The index list's upper bound (10 at first, growing by 10) and the indexes stored.
    int32_t UpperBound() const { return static_cast<int32_t>(indexes_.size()) - 1; }
    int32_t IndexCount() const { return count_; }

private:
    std::string key_;
    int32_t row_ = 0;
    std::vector<int32_t> indexes_;
    int32_t count_ = 0;
    std::shared_ptr<clsTextMatrix> next_;
};
