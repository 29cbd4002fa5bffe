#pragma once
// A pull reader of XML for the large parts of a workbook (sheets, shared strings): it reads
// its input a piece at a time and hands out one start tag, end tag or run of text at a
// time, so a part of any size is read without holding it whole. It reads what the DOM
// reader used for the small parts reads, the same way: entities decoded, line ends as
// "\n", whitespace in attribute values as spaces; comments and processing instructions are
// passed over. Malformed XML is refused with the engine's error naming the part, and so is a
// part with a document type declaration (no workbook has one). It holds no more of a part
// than the token it reads: a run of text longer than any cell holds, or a tag, comment or
// processing instruction far longer than any workbook's, is refused as soon as it passes its
// bound. Only the engine's own .cpp files include this.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::detail {

class Package;
class PartStream;
struct Part;

class XmlReader {
public:
    // Fills `into` with up to n bytes; 0 at the end of the input.
    using Source = std::function<size_t(char* into, size_t n)>;
    XmlReader(Source source, std::string partName);

    enum Token { Start, End, Text, Done };
    // The longest run of text, as written, that is read: a cell holds at most 32,767
    // characters, 320 KB even as character references of ten bytes each; the rest leaves
    // generous room for whitespace between elements.
    static constexpr size_t MaxTextBytes = size_t(1) << 20;
    // The most characters a run of text that is not all whitespace holds once decoded, an
    // escape of a control character (_x000D_) as the one character it is: what a cell holds.
    // A cell's text may come in several runs (<r>); the bound is each run's.
    static constexpr size_t MaxTextCharacters = 32767;
    // The longest tag (with its attributes), comment or processing instruction that is read.
    static constexpr size_t MaxMarkupBytes = size_t(64) << 20;
    // Why a text past MaxTextBytes or MaxTextCharacters is refused, after "cannot be read: ".
    static constexpr const char* TextTooLong = "it holds a text longer than any cell can hold";
    // The next token. A self-closing tag gives Start, then End.
    Token next();

    // Start, End: the name as written ("x:row") and whether it is `local` in the namespace
    // of the root element, by whatever prefix (or none) the declarations in scope give it.
    std::string_view name() const { return std::string_view(buf_.data() + nameAt_, nameLen_); }
    bool is(std::string_view local) const;
    // The namespace declarations the root element makes: prefix ("" the default) and name.
    struct Declaration {
        std::string prefix, uri;
        int depth = 0;  // of the element that makes it
    };
    std::vector<Declaration> rootDeclarations() const;
    // The namespace of the root element ("" when it has none).
    const std::string& documentNamespace() const { return docNs_; }
    bool selfClosing() const { return selfClosing_; }
    // Start, End: the element's depth (the root element is 1). Text: its element's depth.
    int depth() const { return depth_; }
    // Start: an attribute's value, decoded; nullptr when there is none. Valid until next().
    const std::string* attribute(std::string_view name) const;
    // Text: the text, decoded; whether it was a CDATA section; whether it is only spaces,
    // tabs and line ends as written (such text between elements means nothing).
    const std::string& text() const { return text_; }
    bool cdata() const { return cdata_; }
    bool blank() const { return blank_; }
    // The bytes of the current token as written (empty for the End of a self-closing tag).
    std::string_view raw() const { return std::string_view(buf_.data() + rawAt_, rawLen_); }
    // While set, every byte read (tokens and what lies between them) is also appended there.
    void capture(std::string* into) { capture_ = into; }
    // From now on a name whose prefix no declaration in scope names is refused as malformed,
    // as a reader that knows namespaces refuses it.
    void requireDeclaredPrefixes() { requireDeclared_ = true; }
    // From now on a run of text is bounded by MaxTextBytes alone: for parts the engine never
    // reads into cells (a workbook's custom XML may hold far longer texts).
    void allowTextsLongerThanCells() { charBound_ = false; }
    // After a Start: reads on to the element's End.
    void skip();
    // After a Start: the element's text as the DOM reader gives an element's text: its first
    // text child, where a run of whitespace counts only when it is all the element holds.
    // Reads on to the element's End.
    std::string elementText();

    [[noreturn]] void fail(const std::string& what) const;

private:
    struct Attribute {
        size_t nameAt = 0, nameLen = 0;
        std::string value;
    };

    bool more();
    bool have(size_t at) {
        while (at >= buf_.size())
            if (!more()) return false;
        return true;
    }
    size_t findChar(size_t from, char c);
    size_t findText(size_t from, std::string_view text);
    bool startsAt(size_t at, std::string_view text);
    size_t skipSpaces(size_t at);
    void take(size_t end);  // passes over [pos_, end), captured
    void token(size_t end);
    // The run of text being read (its decoded text in text_) from `at` on, as a CDATA section
    // or not; runTo decodes it up to `end`, all of it when `last`, else as far as what is read
    // can be decoded, and refuses it as soon as it passes its bound.
    void beginRun(size_t at, bool cdata);
    void runTo(size_t end, bool last);
    void startTag();
    void endTag();

    Source source_;
    std::string part_;
    std::string buf_;
    size_t pos_ = 0;
    size_t limit_ = MaxMarkupBytes;  // of the token being read, which starts at pos_
    bool eof_ = false, started_ = false;

    Token tok_ = Done;
    size_t nameAt_ = 0, nameLen_ = 0, rawAt_ = 0, rawLen_ = 0;
    bool selfClosing_ = false, pendingEnd_ = false, cdata_ = false, blank_ = false;
    enum class Run { None, Text, Cdata };
    Run run_ = Run::None;
    size_t runAt_ = 0;     // of the run's bytes, the first not yet in text_
    size_t runChars_ = 0;    // the characters text_ holds for a cell, up to runCounted_
    size_t runCounted_ = 0;  // the bytes of text_ counted
    bool runBlank_ = true;
    bool charBound_ = true;
    int depth_ = 0;
    std::vector<Attribute> attrs_;
    size_t attrCount_ = 0;
    std::string text_;

    std::string names_;                // the open elements' names, one after another
    std::vector<size_t> nameStarts_;
    bool rootSeen_ = false;
    std::vector<Declaration> declared_;  // in scope, innermost last
    std::string docNs_;
    std::vector<bool> inDocStack_;       // of the open elements: in the root's namespace
    bool inDoc_ = false;                 // the current Start or End element
    bool requireDeclared_ = false;
    void declare();                      // the current start tag's declarations; sets inDoc_
    void closeScope();

    std::string* capture_ = nullptr;
};

// The input of an XmlReader for a part, in UTF-8. A part in another encoding (UTF-16 or
// UTF-32 by its byte order mark or the zero bytes around its first "<", Latin-1 by its XML
// declaration, as the DOM reader tells them) is converted as it is read, a piece at a time, so
// the reader's bounds hold for it as for any part; what its declaration names no longer counts.
XmlReader::Source XmlSource(std::unique_ptr<PartStream> stream);

// The XML of a part read whole for the DOM reader, as the pull reader reads it, so that its
// bounds and its refusal of a document type hold for the small parts too (in UTF-8, whatever
// the part's encoding). An empty part gives "".
std::string PartXml(const Package& package, const Part& part);

}  // namespace workbook::detail
