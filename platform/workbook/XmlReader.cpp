// The pull reader of XML for the large parts of a workbook.
#include "platform/workbook/XmlReader.h"

#include <algorithm>
#include <cstring>

#include "platform/basic/Strings.h"
#include "platform/workbook/Parts.h"
#include "platform/workbook/Zip.h"

namespace workbook::detail {

namespace {

constexpr size_t kReadPiece = 64 * 1024;
constexpr size_t kNone = std::string::npos;

inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool endsXmlName(char c) { return isXmlSpace(c) || c == '/' || c == '>' || c == '=' || c == '<'; }

// One entity at p ('&'): appended decoded, and the position after it; an entity that is not
// one of XML's own or a character number stays as it is written.
const char* decodeEntity(std::string& out, const char* p, const char* end) {
    const char* semi = static_cast<const char*>(std::memchr(p, ';', size_t(std::min<ptrdiff_t>(end - p, 12))));
    if (semi) {
        std::string_view e(p + 1, size_t(semi - p - 1));
        char c = 0;
        if (e == "lt") c = '<';
        else if (e == "gt") c = '>';
        else if (e == "amp") c = '&';
        else if (e == "quot") c = '"';
        else if (e == "apos") c = '\'';
        if (c) {
            out += c;
            return semi + 1;
        }
        if (e.size() >= 2 && e[0] == '#') {
            bool hex = e[1] == 'x';
            std::string_view digits = e.substr(hex ? 2 : 1);
            uint32_t cp = 0;
            bool ok = !digits.empty();
            for (char d : digits) {
                uint32_t v;
                if (d >= '0' && d <= '9') v = uint32_t(d - '0');
                else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') v = uint32_t((d | 0x20) - 'a' + 10);
                else { ok = false; break; }
                cp = cp * (hex ? 16 : 10) + v;
                if (cp > 0x10FFFF) { ok = false; break; }
            }
            if (ok) {
                basic::AppendUtf8(out, cp);
                return semi + 1;
            }
        }
    }
    out += '&';
    return p + 1;
}

// Text and attribute values as the DOM reader gives them: entities decoded, "\r\n" and "\r"
// as "\n"; in attribute values every line end and tab is a space. Appended to `out` from p up
// to `stop`: an entity or line end that starts before it is read whole, looking on as far as
// `end`. The position after what was read.
const char* decodeTo(std::string& out, const char* p, const char* stop, const char* end, bool attribute) {
    while (p < stop) {
        const char* q = p;
        if (attribute) {
            while (q < stop && *q != '&' && *q != '\r' && *q != '\n' && *q != '\t') ++q;
        } else {
            while (q < stop && *q != '&' && *q != '\r') ++q;
        }
        out.append(p, q);
        p = q;
        if (q == stop) break;
        if (*q == '&') {
            p = decodeEntity(out, q, end);
        } else if (*q == '\r') {
            out += attribute ? ' ' : '\n';
            p = q + 1 < end && q[1] == '\n' ? q + 2 : q + 1;
        } else {
            out += ' ';
            p = q + 1;
        }
    }
    return p;
}

void decode(std::string& out, const char* p, size_t n, bool attribute) {
    out.clear();
    decodeTo(out, p, p + n, p + n, attribute);
}

}  // namespace

XmlReader::XmlReader(Source source, std::string partName) : source_(std::move(source)), part_(std::move(partName)) {}

void XmlReader::fail(const std::string& what) const {
    Fail("The workbook's part " + part_ + " cannot be read: " + what + ".");
}

bool XmlReader::more() {
    if (eof_) return false;
    // A run of text is decoded as it comes, to be refused as soon as it holds more than a cell.
    if (run_ != Run::None) runTo(buf_.size(), false);
    // The buffer holds the token being read from pos_ on, all of it read so far: past its
    // bound it is refused here, before any more of the part is inflated.
    if (buf_.size() - pos_ > limit_)
        fail(limit_ == MaxTextBytes ? TextTooLong : "it holds a tag, comment or processing instruction longer than any workbook's");
    size_t old = buf_.size();
    buf_.resize(old + kReadPiece);
    size_t got = source_(buf_.data() + old, kReadPiece);
    buf_.resize(old + got);
    if (got == 0) eof_ = true;
    return got > 0;
}

size_t XmlReader::findChar(size_t from, char c) {
    for (;;) {
        if (from < buf_.size()) {
            const void* at = std::memchr(buf_.data() + from, c, buf_.size() - from);
            if (at) return size_t(static_cast<const char*>(at) - buf_.data());
            from = buf_.size();
        }
        if (!more()) return kNone;
    }
}

size_t XmlReader::findText(size_t from, std::string_view text) {
    for (;;) {
        size_t at = findChar(from, text[0]);
        if (at == kNone || !have(at + text.size() - 1)) return kNone;
        if (std::memcmp(buf_.data() + at, text.data(), text.size()) == 0) return at;
        from = at + 1;
    }
}

bool XmlReader::startsAt(size_t at, std::string_view text) {
    return have(at + text.size() - 1) && std::memcmp(buf_.data() + at, text.data(), text.size()) == 0;
}

size_t XmlReader::skipSpaces(size_t at) {
    while (have(at) && isXmlSpace(buf_[at])) ++at;
    return at;
}

void XmlReader::take(size_t end) {
    if (capture_) capture_->append(buf_, pos_, end - pos_);
    pos_ = end;
}

void XmlReader::beginRun(size_t at, bool cdata) {
    run_ = cdata ? Run::Cdata : Run::Text;
    runAt_ = at;
    runChars_ = runCounted_ = 0;
    runBlank_ = !cdata;
    text_.clear();
}

void XmlReader::runTo(size_t end, bool last) {
    size_t stop = end;
    if (!last) {
        // What could be the start of an entity (12 bytes at most, ";" and all), of a line end,
        // or of the "]]>" that ends a CDATA section waits for the bytes after it.
        const size_t wait = run_ == Run::Text ? 12 : 3;
        if (end - runAt_ <= wait) return;
        stop = end - wait;
    }
    const size_t from = runAt_;
    const char* const b = buf_.data();
    if (run_ == Run::Text) {
        runAt_ = size_t(decodeTo(text_, b + from, b + stop, b + end, false) - b);
        for (size_t i = from; i < runAt_ && runBlank_; ++i) runBlank_ = isXmlSpace(b[i]);
    } else {
        // Line ends are read as in text; nothing else is decoded.
        for (size_t i = from; i < stop; ++i) {
            if (b[i] != '\r') text_ += b[i];
            else if (i + 1 < end && b[i + 1] == '\n') continue;
            else text_ += '\n';
        }
        runAt_ = stop;
    }
    // Counted as the cell will hold it: each escape DecodeEscapes decodes is one character.
    // A "_" among the last six bytes decoded may start one; it waits for the rest of the run.
    size_t i = runCounted_;
    while (i < text_.size()) {
        if (text_[i] == '_') {
            if (!last && text_.size() - i < 7) break;
            if (DecodedEscapeAt(text_, i)) {
                ++runChars_;
                i += 7;
                continue;
            }
        }
        runChars_ += (uint8_t(text_[i]) & 0xC0) != 0x80;
        ++i;
    }
    runCounted_ = i;
    if (charBound_ && !runBlank_ && runChars_ > MaxTextCharacters) fail(TextTooLong);
    if (last) run_ = Run::None;
}

void XmlReader::token(size_t end) {
    rawAt_ = pos_;
    rawLen_ = end - pos_;
    take(end);
}

bool XmlReader::is(std::string_view local) const {
    if (!inDoc_) return false;
    std::string_view n = name();
    if (n.size() < local.size() || n.substr(n.size() - local.size()) != local) return false;
    return n.size() == local.size() || n[n.size() - local.size() - 1] == ':';
}

std::vector<XmlReader::Declaration> XmlReader::rootDeclarations() const {
    std::vector<Declaration> out;
    for (const auto& d : declared_)
        if (d.depth == 1) out.push_back(d);
    return out;
}

void XmlReader::closeScope() {
    // The element at depth_ ends: its declarations go out of scope.
    inDoc_ = inDocStack_.back();
    inDocStack_.pop_back();
    while (!declared_.empty() && declared_.back().depth >= depth_) declared_.pop_back();
}

void XmlReader::declare() {
    for (size_t i = 0; i < attrCount_; ++i) {
        const Attribute& a = attrs_[i];
        std::string_view an(buf_.data() + a.nameAt, a.nameLen);
        if (an.substr(0, 5) != "xmlns" || (an.size() > 5 && an[5] != ':')) continue;
        declared_.push_back({std::string(an.size() > 5 ? an.substr(6) : std::string_view()), a.value, depth_});
    }
    std::string_view n = name();
    auto colon = n.find(':');
    std::string_view prefix = colon == std::string_view::npos ? std::string_view() : n.substr(0, colon);
    const std::string* ns = nullptr;
    for (auto d = declared_.rbegin(); d != declared_.rend(); ++d)
        if (d->prefix == prefix) {
            ns = &d->uri;
            break;
        }
    static const std::string none;
    if (requireDeclared_) {
        auto bound = [&](std::string_view p) {
            if (p.empty() || p == "xml" || p == "xmlns") return true;
            for (const auto& d : declared_)
                if (d.prefix == p && !d.uri.empty()) return true;
            return false;
        };
        auto check = [&](std::string_view qname) {
            auto c = qname.find(':');
            if (c != std::string_view::npos && !bound(qname.substr(0, c)))
                fail("the prefix \"" + std::string(qname.substr(0, c)) + "\" of <" + std::string(n) + "> is not declared");
        };
        check(n);
        for (size_t i = 0; i < attrCount_; ++i) check(std::string_view(buf_.data() + attrs_[i].nameAt, attrs_[i].nameLen));
    }
    if (!ns && !prefix.empty()) {
        inDoc_ = false;  // an undeclared prefix names no namespace the document has
    } else if (depth_ == 1) {
        docNs_ = ns ? *ns : none;
        inDoc_ = true;
    } else {
        inDoc_ = (ns ? *ns : none) == docNs_;
    }
    inDocStack_.push_back(inDoc_);
}

const std::string* XmlReader::attribute(std::string_view name) const {
    for (size_t i = 0; i < attrCount_; ++i) {
        const Attribute& a = attrs_[i];
        if (a.nameLen == name.size() && std::memcmp(buf_.data() + a.nameAt, name.data(), name.size()) == 0) return &a.value;
    }
    return nullptr;
}

XmlReader::Token XmlReader::next() {
    if (pendingEnd_) {
        // The end of a self-closing tag: its name is still where the start tag was read.
        pendingEnd_ = false;
        selfClosing_ = false;
        depth_ = int(nameStarts_.size());
        names_.resize(nameStarts_.back());
        nameStarts_.pop_back();
        closeScope();
        rawLen_ = 0;
        return tok_ = End;
    }
    for (;;) {
        // What has been read goes; the buffer holds the token being read and what follows.
        if (pos_ >= kReadPiece) {
            buf_.erase(0, pos_);
            pos_ = 0;
        }
        limit_ = MaxMarkupBytes;
        if (!started_) {
            started_ = true;
            if (startsAt(0, "\xEF\xBB\xBF")) pos_ = 3;  // the UTF-8 byte order mark
        }
        if (!have(pos_)) {
            if (!nameStarts_.empty())
                fail("it ends inside the element <" + names_.substr(nameStarts_.back()) + ">");
            if (!rootSeen_) fail("it holds no element");
            return tok_ = Done;
        }
        if (buf_[pos_] != '<') {
            limit_ = MaxTextBytes;
            beginRun(pos_, false);
            size_t end = findChar(pos_, '<');
            if (end == kNone) end = buf_.size();
            if (end - pos_ > MaxTextBytes) fail(TextTooLong);
            runTo(end, true);
            blank_ = runBlank_;
            cdata_ = false;
            depth_ = int(nameStarts_.size());
            token(end);
            return tok_ = Text;
        }
        if (!have(pos_ + 1)) fail("it ends inside a tag");
        const char c = buf_[pos_ + 1];
        if (c == '/') {
            endTag();
            return tok_ = End;
        }
        if (c == '?') {
            size_t end = findText(pos_ + 2, "?>");
            if (end == kNone) fail("a processing instruction is not closed");
            take(end + 2);
            continue;
        }
        if (c == '!') {
            if (startsAt(pos_, "<!--")) {
                size_t end = findText(pos_ + 4, "-->");
                if (end == kNone) fail("a comment is not closed");
                take(end + 3);
                continue;
            }
            if (startsAt(pos_, "<![CDATA[")) {
                limit_ = MaxTextBytes;
                beginRun(pos_ + 9, true);
                size_t end = findText(pos_ + 9, "]]>");
                if (end == kNone) fail("a CDATA section is not closed");
                if (end - pos_ > MaxTextBytes) fail(TextTooLong);
                runTo(end, true);
                blank_ = false;
                cdata_ = true;
                depth_ = int(nameStarts_.size());
                token(end + 3);
                return tok_ = Text;
            }
            // Nothing of it is read, its entities least of all.
            if (startsAt(pos_, "<!DOCTYPE")) fail(kDoctypeRefused);
            fail("it holds markup that is not XML");
        }
        startTag();
        return tok_ = Start;
    }
}

void XmlReader::startTag() {
    size_t at = pos_ + 1;
    const size_t nameStart = at;
    while (have(at) && !endsXmlName(buf_[at]) && buf_[at] != '"' && buf_[at] != '\'') ++at;
    if (!have(at)) fail("it ends inside a tag");
    if (at == nameStart) fail("a tag has no name");
    nameAt_ = nameStart;
    nameLen_ = at - nameStart;
    attrCount_ = 0;
    selfClosing_ = false;
    for (;;) {
        at = skipSpaces(at);
        if (!have(at)) fail("it ends inside a tag");
        const char c = buf_[at];
        if (c == '>') {
            ++at;
            break;
        }
        if (c == '/') {
            if (!have(at + 1) || buf_[at + 1] != '>') fail("a tag is not closed");
            selfClosing_ = true;
            at += 2;
            break;
        }
        const size_t attrName = at;
        while (have(at) && !endsXmlName(buf_[at]) && buf_[at] != '"' && buf_[at] != '\'') ++at;
        if (at == attrName) fail("the tag <" + std::string(name()) + "> is not closed");
        const size_t attrNameLen = at - attrName;
        at = skipSpaces(at);
        if (!have(at) || buf_[at] != '=') fail("an attribute of <" + std::string(name()) + "> has no value");
        at = skipSpaces(at + 1);
        if (!have(at) || (buf_[at] != '"' && buf_[at] != '\'')) fail("an attribute value is not quoted");
        const char quote = buf_[at];
        const size_t valueEnd = findChar(at + 1, quote);
        if (valueEnd == kNone) fail("an attribute value is not closed");
        if (attrCount_ == attrs_.size()) attrs_.emplace_back();
        Attribute& a = attrs_[attrCount_++];
        a.nameAt = attrName;
        a.nameLen = attrNameLen;
        decode(a.value, buf_.data() + at + 1, valueEnd - at - 1, true);
        at = valueEnd + 1;
    }
    token(at);
    nameStarts_.push_back(names_.size());
    names_.append(buf_, nameAt_, nameLen_);
    depth_ = int(nameStarts_.size());
    if (depth_ == 1) rootSeen_ = true;
    declare();
    pendingEnd_ = selfClosing_;
}

void XmlReader::endTag() {
    size_t at = pos_ + 2;
    const size_t nameStart = at;
    while (have(at) && !endsXmlName(buf_[at])) ++at;
    nameAt_ = nameStart;
    nameLen_ = at - nameStart;
    at = skipSpaces(at);
    if (!have(at) || buf_[at] != '>') fail("the end tag </" + std::string(name()) + "> is not closed");
    ++at;
    if (nameStarts_.empty()) fail("the end tag </" + std::string(name()) + "> has no start tag");
    std::string_view open = std::string_view(names_).substr(nameStarts_.back());
    if (open != name()) fail("the start tag <" + std::string(open) + "> ends with </" + std::string(name()) + ">");
    depth_ = int(nameStarts_.size());
    names_.resize(nameStarts_.back());
    nameStarts_.pop_back();
    closeScope();
    selfClosing_ = false;
    token(at);
}

void XmlReader::skip() {
    const int d = depth_;
    for (;;) {
        Token t = next();
        if (t == End && depth_ == d) return;
    }
}

std::string XmlReader::elementText() {
    const int d = depth_;
    std::string result, blankRun;
    bool found = false, anyChild = false, blankPending = false;
    for (;;) {
        Token t = next();
        if (t == End && depth_ == d) {
            if (!found && blankPending) result = std::move(blankRun);
            return result;
        }
        if (t == Text) {
            if (blank_ && !cdata_) {
                // Whitespace alone counts only as all the element holds.
                blankPending = !anyChild;
                if (blankPending) blankRun = text_;
                continue;
            }
            blankPending = false;
            anyChild = true;
            if (!found) {
                result = text_;
                found = true;
            }
        } else if (t == Start) {
            blankPending = false;
            anyChild = true;
            skip();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------
namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

enum class Encoding { Utf8, Latin1, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// The encoding the first bytes of a part give, told as the DOM reader tells it: a byte order
// mark, the zero bytes around a "<" in UTF-16 or UTF-32, or an XML declaration naming Latin-1.
Encoding encodingOf(std::string_view head) {
    if (head.size() < 4) return Encoding::Utf8;
    auto at = [&](size_t i) { return uint8_t(head[i]); };
    const uint8_t d0 = at(0), d1 = at(1), d2 = at(2), d3 = at(3);
    if (d0 == 0 && d1 == 0 && ((d2 == 0xFE && d3 == 0xFF) || (d2 == 0 && d3 == '<'))) return Encoding::Utf32Be;
    if (((d0 == 0xFF && d1 == 0xFE) || (d0 == '<' && d1 == 0)) && d2 == 0 && d3 == 0) return Encoding::Utf32Le;
    if ((d0 == 0xFE && d1 == 0xFF) || (d0 == 0 && d1 == '<')) return Encoding::Utf16Be;
    if ((d0 == 0xFF && d1 == 0xFE) || (d0 == '<' && d1 == 0)) return Encoding::Utf16Le;
    if (head.compare(0, 5, "<?xml") != 0) return Encoding::Utf8;
    size_t close = head.find("?>");
    std::string_view decl = head.substr(0, close);
    size_t q = decl.find("encoding");
    if (q == std::string_view::npos) return Encoding::Utf8;
    q = decl.find_first_of("\"'", q);
    if (q == std::string_view::npos) return Encoding::Utf8;
    size_t end = decl.find(decl[q], q + 1);
    if (end == std::string_view::npos) return Encoding::Utf8;
    std::string_view enc = decl.substr(q + 1, end - q - 1);
    return equalsNoCase(enc, "iso-8859-1") || equalsNoCase(enc, "latin1") ? Encoding::Latin1 : Encoding::Utf8;
}

// A part in another encoding as UTF-8, converted a piece at a time as the reader asks for it.
// A byte order mark becomes UTF-8's, which the reader passes over. A surrogate that is not half
// of a pair (and a number past U+10FFFF in UTF-32) goes on as bytes that are no UTF-8, as a
// character reference to one does: such a text is refused where its cell is read.
class Utf8Conversion {
public:
    Utf8Conversion(std::string head, std::unique_ptr<PartStream> in, Encoding encoding)
        : raw_(std::move(head)), in_(std::move(in)), encoding_(encoding) {}

    size_t read(char* into, size_t n) {
        while (outAt_ == out_.size()) {
            if (!in_) return 0;
            convertPiece();
        }
        size_t k = std::min(n, out_.size() - outAt_);
        std::memcpy(into, out_.data() + outAt_, k);
        outAt_ += k;
        return k;
    }

private:
    void convertPiece() {
        const size_t had = raw_.size();
        raw_.resize(had + kReadPiece);
        const size_t got = in_->read(raw_.data() + had, kReadPiece);
        raw_.resize(had + got);
        out_.clear();
        outAt_ = 0;
        const size_t unit = encoding_ == Encoding::Latin1 ? 1 : encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be ? 2 : 4;
        const size_t whole = raw_.size() / unit * unit;
        const auto* b = reinterpret_cast<const uint8_t*>(raw_.data());
        auto little = [&](size_t at) {
            uint32_t v = 0;
            for (size_t k = unit; k-- > 0;) v = v << 8 | b[at + k];
            return v;
        };
        auto big = [&](size_t at) {
            uint32_t v = 0;
            for (size_t k = 0; k < unit; ++k) v = v << 8 | b[at + k];
            return v;
        };
        for (size_t i = 0; i < whole; i += unit) {
            switch (encoding_) {
            case Encoding::Latin1: basic::AppendUtf8(out_, b[i]); break;
            case Encoding::Utf16Le: utf16(little(i)); break;
            case Encoding::Utf16Be: utf16(big(i)); break;
            case Encoding::Utf32Le: utf32(little(i)); break;
            case Encoding::Utf32Be: utf32(big(i)); break;
            case Encoding::Utf8: break;
            }
        }
        raw_.erase(0, whole);
        if (got == 0) {
            // The end: a high surrogate left waiting is one alone; a unit cut short is no character.
            if (high_) basic::AppendUtf8(out_, high_);
            in_.reset();
        }
    }

    void utf16(uint32_t u) {
        if (high_) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                basic::AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00));
                high_ = 0;
                return;
            }
            basic::AppendUtf8(out_, high_);
            high_ = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) high_ = u;
        else basic::AppendUtf8(out_, u);
    }
    void utf32(uint32_t c) { basic::AppendUtf8(out_, std::min<uint32_t>(c, 0x110000)); }

    std::string raw_;  // read and not yet converted: the head, then less than one unit
    std::unique_ptr<PartStream> in_;  // none once the part has been read to its end
    const Encoding encoding_;
    std::string out_;
    size_t outAt_ = 0;
    uint32_t high_ = 0;  // a high surrogate waiting for its low half
};

}  // namespace

XmlReader::Source XmlSource(std::unique_ptr<PartStream> stream) {
    // The first bytes tell the encoding.
    auto head = std::make_shared<std::string>();
    char piece[512];
    while (head->size() < sizeof piece) {
        size_t got = stream->read(piece, sizeof piece - head->size());
        if (!got) break;
        head->append(piece, got);
    }
    if (const Encoding encoding = encodingOf(*head); encoding != Encoding::Utf8) {
        auto utf8 = std::make_shared<Utf8Conversion>(std::move(*head), std::move(stream), encoding);
        return [utf8](char* into, size_t n) { return utf8->read(into, n); };
    }
    auto in = std::shared_ptr<PartStream>(std::move(stream));
    size_t served = 0;
    return [head, in, served](char* into, size_t n) mutable -> size_t {
        if (served < head->size()) {
            size_t k = std::min(n, head->size() - served);
            std::memcpy(into, head->data() + served, k);
            served += k;
            if (served == head->size()) {
                head->clear();
                head->shrink_to_fit();
                served = 0;
            }
            return k;
        }
        return in->read(into, n);
    };
}

std::string PartXml(const Package& package, const Part& part) {
    // Its first byte tells an empty part; it is handed on ahead of the rest.
    struct Ahead : PartStream {
        std::unique_ptr<PartStream> in;
        char first = 0;
        bool served = false;
        size_t read(char* into, size_t n) override {
            if (served || n == 0) return in->read(into, n);
            served = true;
            into[0] = first;
            return 1;
        }
    };
    auto ahead = std::make_unique<Ahead>();
    ahead->in = package.stream(part);
    if (ahead->in->read(&ahead->first, 1) == 0) return "";
    std::string text;
    XmlReader xml(XmlSource(std::move(ahead)), part.name);
    xml.capture(&text);
    while (xml.next() != XmlReader::Done) {
    }
    return text;
}

}  // namespace workbook::detail
