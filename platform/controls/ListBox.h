#pragma once
// The list box: text entries with a 32-bit item data each, numbered from 0 (-1 = none).
// Single selection, or simple multiple selection where each click toggles an entry.
// Entries may hold tab-separated columns laid out at tab stops given in dialog units.
// The horizontal extent (pixels) lets the list scroll sideways. Click is raised when the
// selection changes, by the user or by code.
#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace controls {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum MultiSelectMode { MultiSelectNone = 0, MultiSelectSimple = 1, MultiSelectExtended = 2 };

    explicit ListBox(QWidget* parent = nullptr);

    int AddItem(const std::string& text, int index = -1);   // returns the new index
    int NewIndex() const { return newIndex_; }
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    std::string List(int index) const;
    void setList(int index, const std::string& text);
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t value);

    // The current entry; in single selection also the selected one.
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;
    bool AnySelected() const { return SelCount() > 0; }
    void ClearSelection();

    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode);
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }

    // Whole-text match ignoring case, starting after `start` (-1: from the top) and
    // wrapping round to `start`; -1 when none.
    int FindExact(const std::string& text, int start = -1) const;
    // First entry from `start` on whose item data is `value`; no wrapping; -1 when none.
    int FindItemData(int32_t value, int start = 0) const;

    // Horizontal scroll extent in pixels (0: none beyond the list's width).
    int HorizontalExtent() const { return extent_; }
    void setHorizontalExtent(int pixels);
    // Widens the extent to `pixels` when that is more; a narrower width changes nothing.
    void WidenHorizontalExtent(int pixels);
    // Tab stops in dialog units (a quarter of the font's average character width).
    void setTabStops(const std::vector<int>& dialogUnits);
    std::vector<int> TabStopsPixels() const;

signals:
    void Click();
    void DblClick();

protected:
    void updateGeometries() override;

private:
    int newIndex_ = -1;
    int multiSelect_ = MultiSelectNone;
    bool sorted_ = false;
    int extent_ = 0;
    std::vector<int> tabStops_;
    bool quiet_ = false;
    bool inGeometryUpdate_ = false;
};

}  // namespace controls
