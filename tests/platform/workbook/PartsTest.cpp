// Sheets and shared strings as other programs spell their XML, read as they stream in with
// pieces of XML falling anywhere across what is read at once; malformed XML refused; the
// shared strings written back with the file's own items as they were; the texts of a
// workbook numbered anew at each save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/workbook/Workbook.h"
#include "WorkbookTestSupport.h"

using namespace workbook;
using basic::Variant;

namespace {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A saved workbook of two sheets, its parts then changed by `edit`.
std::string bookWithParts(const std::string& name, const std::function<void(std::map<std::string, std::string>&)>& edit) {
    std::string path = (testsupport::FreshTestFolder("parts") / name).string();
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A1").setValue("one string");
        wb->AddWorksheet()->Range("A1").setValue(2.0);
        wb->SaveAs(path);
    }
    wbtest::rewritePackage(path, edit);
    return path;
}

std::string sheetXml(const std::string& rows, const std::string& before = "") {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") + before + "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows +
           "</sheetData></worksheet>";
}

std::string outcomeOfOpening(const std::string& path) {
    try {
        Workbook::open(path);
        return "opened";
    } catch (const basic::Error& e) {
        return "error " + std::to_string(e.number()) + ": " + e.description();
    }
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "" when every XML part of the file is well-formed to expat, which takes no byte that is no
// UTF-8 and no character XML forbids; else what it said.
std::string expatRefusal(const std::string& path) {
    const std::string script = (testsupport::FreshTestFolder("expat") / "check.py").string();
    std::ofstream(script) << "import sys, zipfile, xml.parsers.expat\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "for n in z.namelist():\n"
                             "    if n.endswith(('.xml', '.rels')):\n"
                             "        try: xml.parsers.expat.ParserCreate().Parse(z.read(n), True)\n"
                             "        except Exception as e: print(n, e); sys.exit(1)\n";
    const std::string said = script + ".out";
    const int rc = std::system(("/usr/bin/python3 '" + script + "' '" + path + "' >'" + said + "' 2>&1").c_str());
    return rc == 0 ? "" : "exit " + std::to_string(rc) + ": " + testsupport::ReadFileText(said);
}

std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const basic::Error& e) {
        return std::to_string(e.number()) + ": " + e.description();
    }
    return "read";
}

}  // namespace

TEST(WorkbookParts, XmlAsOtherWritersSpellItReadsAlikeWhereverItFalls) {
    // Each cell as some writer spells it, and what it holds. {r} is the row.
    struct Case {
        std::string cell;
        Variant value;
        std::string formula = "";
    };
    const std::vector<Case> cases = {
        {R"(<c r="A{r}" t="inlineStr"><is><t>Fish &amp; Chips &lt;&gt; &quot;q&quot; &apos;a&apos;</t></is></c>)",
         Variant("Fish & Chips <> \"q\" 'a'")},
        {R"(<c r="A{r}" t="inlineStr"><is><t>&#65;&#x42;&#x20AC;</t></is></c>)", Variant("AB\xE2\x82\xAC")},
        {R"(<c r="A{r}" t="inlineStr"><is><t><![CDATA[<b>&amp;</b>]]></t></is></c>)", Variant("<b>&amp;</b>")},
        {R"(<c r="A{r}"><!-- a note --><?writer pi?><v>42</v><!-- after --></c>)", Variant(42.0)},
        {"<c r=\"A{r}\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a&#13;&#10;b\r\nc\rd</t></is></c>", Variant("a\r\nb\nc\nd")},
        {R"(<c r="A{r}" t="inlineStr"><is><t xml:space="preserve">   </t></is></c>)", Variant("   ")},
        {R"(<c r = 'A{r}'  t = 'b' ><v>1</v></c>)", Variant(true)},
        {R"(<c r="A{r}"><extLst><ext uri="x"><v>9</v></ext></extLst><v>5</v><v>6</v></c>)", Variant(5.0)},
        {R"(<c r="A{r}" t="str"><f>IF(1&lt;2,"a&amp;b","c")</f><v>a&amp;b</v></c>)", Variant("a&b"), "=IF(1<2,\"a&b\",\"c\")"},
        {R"(<c r="A{r}" t="inlineStr"><is><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space="preserve"> plain</t></r><rPh sb="0" eb="1"><t>x</t></rPh></is></c>)",
         Variant("Bold plain")},
        {R"(<c r="A{r}" t="inlineStr"><is><t>tab_x0009_here</t></is></c>)", Variant("tab\there")},
        {"<c r=\"A{r}\"\r\n t=\"s\"><v>0</v></c>", Variant("one string")},
        {R"(<c r="A{r}" t="inlineStr"><is><o:t xmlns:o="urn:other">foreign</o:t><t>own</t></is></c>)", Variant("own")},
    };
    // Far more rows than are read at once, with filler of every length between them, so each
    // kind of token is cut at many places.
    const int rows = 3000;
    std::string data;
    for (int r = 1; r <= rows; ++r) {
        std::string cell = cases[size_t(r) % cases.size()].cell;
        for (size_t at = cell.find("{r}"); at != std::string::npos; at = cell.find("{r}")) cell.replace(at, 3, std::to_string(r));
        data += "<row r=\"" + std::to_string(r) + "\">" + cell + "<c r=\"B" + std::to_string(r) + "\" t=\"inlineStr\"><is><t>" +
                std::string(size_t(r * 37 % 211), 'x') + "</t></is></c></row>\r\n";
    }
    std::string path = bookWithParts("spelled.xlsx", [&](std::map<std::string, std::string>& p) {
        p["xl/worksheets/sheet1.xml"] = sheetXml(data);
    });
    auto check = [&](const std::shared_ptr<Workbook>& wb, const char* when) {
        auto ws = wb->Worksheets(1);
        for (int r = 1; r <= rows; ++r) {
            const Case& c = cases[size_t(r) % cases.size()];
            ASSERT_EQ(ws->Cells(r, 1).Value2(), c.value) << when << ", row " << r << ": " << c.cell;
            if (!c.formula.empty()) {
                ASSERT_EQ(ws->Cells(r, 1).Formula(), c.formula) << when << ", row " << r;
            }
            ASSERT_EQ(ws->Cells(r, 2).Value(), Variant(std::string(size_t(r * 37 % 211), 'x'))) << when << ", row " << r;
        }
    };
    {
        auto wb = Workbook::open(path);
        check(wb, "as read");
        // Written by the engine and read again, every cell holds the same.
        wb->Worksheets(1)->Cells(rows + 1, 1).setValue(1.0);
        wb->Save();
    }
    check(Workbook::open(path), "written again");
}

TEST(WorkbookParts, MalformedXmlIsRefusedNamingThePart) {
    struct Case {
        const char* name;
        std::string part, xml;
        const char* says = "";
    };
    const std::string sst = std::string("<sst xmlns=\"") + kMain + "\">";
    // A document type declaration, whatever it declares, refuses the part: nothing of it is
    // read, and its entities never stand in a cell as text.
    const char* const doctype = "it declares a document type";
    const std::string laughs = R"(<!DOCTYPE worksheet [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>)";
    const std::string external = R"(<!DOCTYPE sst [<!ENTITY xxe SYSTEM "file:///etc/passwd">]>)";
    std::string latin1 = sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&lol2;</t></is></c></row>)", laughs);
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    const Case cases[] = {
        {"mismatched.xlsx", "xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c r="A1"><v>1</v></row>)")},
        {"cut-short.xlsx", "xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)").substr(0, 150)},
        {"broken-attribute.xlsx", "xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c r="A1 t="s"><v>0</v></c></row>)")},
        {"stray-end-tag.xlsx", "xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"></row>)") + "</worksheet>"},
        {"no-element.xlsx", "xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><!-- nothing -->"},
        {"strings-mismatched.xlsx", "xl/sharedStrings.xml", sst + "<si><t>a</si></sst>"},
        {"strings-cut-short.xlsx", "xl/sharedStrings.xml", sst + "<si><t>a</t></si><si><t>b"},
        {"doctype-sheet.xlsx", "xl/worksheets/sheet1.xml",
         sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&lol2;</t></is></c></row>)", laughs), doctype},
        {"doctype-empty.xlsx", "xl/worksheets/sheet1.xml", sheetXml("", "<!DOCTYPE worksheet>"), doctype},
        {"doctype-latin1.xlsx", "xl/worksheets/sheet1.xml", latin1, doctype},
        {"doctype-strings.xlsx", "xl/sharedStrings.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?>)" + external + sst + "<si><t>X&xxe;X</t></si></sst>", doctype},
        {"doctype-workbook.xlsx", "xl/workbook.xml",
         std::string(R"(<?xml version="1.0"?><!DOCTYPE workbook [<!ENTITY n "Sheet1">]><workbook xmlns=")") + kMain +
             R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="&n;" sheetId="1" r:id="rId1"/></sheets></workbook>)",
         doctype},
        {"doctype-styles.xlsx", "xl/styles.xml",
         std::string("<!DOCTYPE styleSheet><styleSheet xmlns=\"") + kMain + "\"/>", doctype},
    };
    for (const auto& c : cases) {
        std::string path = bookWithParts(c.name, [&](std::map<std::string, std::string>& p) { p[c.part] = c.xml; });
        std::string outcome = outcomeOfOpening(path);
        EXPECT_TRUE(holds(outcome, "error 1004: ")) << c.name << ": " << outcome;
        EXPECT_TRUE(holds(outcome, "part " + c.part + " cannot be read")) << c.name << ": " << outcome;
        EXPECT_TRUE(holds(outcome, c.says)) << c.name << ": " << outcome;
    }
}

TEST(WorkbookParts, TheFilesSharedStringsGoBackAsTheyWereWithNewOnesAfter) {
    // Shared strings as another program wrote them: under a prefix, a rich text first, a
    // text that appears twice; the second sheet points at the second copy.
    const std::string strings = std::string(R"(<?xml version="1.0" encoding="UTF-8"?><x:sst xmlns:x=")") + kMain +
                                R"(" count="4" uniqueCount="3"><x:si><x:r><x:rPr><x:b/></x:rPr><x:t>Bold</x:t></x:r>)"
                                R"(<x:r><x:t xml:space="preserve"> plain</x:t></x:r></x:si><x:si><x:t>Twice</x:t></x:si>)"
                                R"(<x:si><x:t>Twice</x:t></x:si></x:sst>)";
    std::string path = bookWithParts("strings.xlsx", [&](std::map<std::string, std::string>& p) {
        p["xl/sharedStrings.xml"] = strings;
        p["xl/worksheets/sheet1.xml"] = sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)");
        p["xl/worksheets/sheet2.xml"] = sheetXml(R"(<row r="1"><c r="A1" t="s"><v>2</v></c></row>)");
    });
    const std::string second = wbtest::partOf(path, "xl/worksheets/sheet2.xml");
    {
        auto wb = Workbook::open(path);
        auto ws = wb->Worksheets(1);
        EXPECT_EQ(ws->Range("A1").Value(), Variant("Bold plain"));
        ws->Range("C1").setValue("New one");
        ws->Range("D1").setValue("Twice");
        wb->Save();
    }
    std::string written = wbtest::partOf(path, "xl/sharedStrings.xml");
    EXPECT_TRUE(holds(written, "uniqueCount=\"4\"")) << written;
    EXPECT_TRUE(holds(written, R"(<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space="preserve"> plain</t></r></si>)")) << written;
    EXPECT_TRUE(holds(written, "<si><t>Twice</t></si><si><t>Twice</t></si><si><t>New one</t></si></sst>")) << written;
    EXPECT_FALSE(holds(written, "x:")) << written;
    EXPECT_EQ(wbtest::partOf(path, "xl/worksheets/sheet2.xml"), second);
    {
        auto wb = Workbook::open(path);
        auto ws = wb->Worksheets(1);
        EXPECT_EQ(ws->Range("A1").Value(), Variant("Bold plain"));
        EXPECT_EQ(ws->Range("B1").Value(), Variant("Twice"));
        EXPECT_EQ(ws->Range("C1").Value(), Variant("New one"));
        EXPECT_EQ(ws->Range("D1").Value(), Variant("Twice"));
        EXPECT_EQ(wb->Worksheets(2)->Range("A1").Value(), Variant("Twice"));
        // Saved again: the strings written the first time are the file's own now and keep
        // their places, used or not; texts put in since follow them.
        ws->Range("C1").setValue("Second");
        ws->Range("E1").setValue("Third");
        wb->Save();
        ws->Range("F1").setValue("Fourth");
        wb->Save();
    }
    written = wbtest::partOf(path, "xl/sharedStrings.xml");
    EXPECT_TRUE(holds(written, "<si><t>New one</t></si><si><t>Second</t></si><si><t>Third</t></si><si><t>Fourth</t></si></sst>"))
        << written;
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets(1);
    std::vector<Variant> row;
    for (const char* cell : {"A1", "B1", "C1", "D1", "E1", "F1"}) row.push_back(ws->Range(cell).Value());
    EXPECT_EQ(row, (std::vector<Variant>{Variant("Bold plain"), Variant("Twice"), Variant("Second"), Variant("Twice"),
                                         Variant("Third"), Variant("Fourth")}));
}

// Inside a shared string, only the spreadsheet's own elements are its text, whatever prefix
// names them; an element of another namespace named like one (t, r) is no text, and goes back
// into the file with its own prefix and declaration. Only the prefix of the spreadsheet's
// elements is dropped, as the part goes out without one.
TEST(WorkbookParts, ForeignElementsInASharedStringAreNoTextAndKeepTheirPrefix) {
    struct Case {
        std::string item;     // as the file has it
        const char* text;     // what the cell reads
        std::string written;  // the item as the engine writes it back
    };
    const std::string other = R"(xmlns:o="urn:other")";
    const std::vector<Case> cases = {
        {"<si><o:t " + other + ">foreign</o:t><t>own</t></si>", "own", ""},
        {"<si><r><o:t " + other + ">foreign</o:t><t>run</t></r></si>", "run", ""},
        {"<si><o:r " + other + "><o:t>foreign</o:t></o:r><t>own</t></si>", "own", ""},
        {R"(<si><t xmlns="urn:other">foreign</t><t>own</t></si>)", "own", ""},
        {"<si><f:t>foreign</f:t><t>own</t></si>", "own", ""},  // f: declared on the root
        {"<x:si><f:t>foreign</f:t><x:t>own</x:t></x:si>", "own", "<si><f:t>foreign</f:t><t>own</t></si>"},
        {std::string("<si><s:t xmlns:s=\"") + kMain + "\">own</s:t></si>", "own",
         std::string("<si><t xmlns:s=\"") + kMain + "\">own</t></si>"},
    };
    std::string strings = std::string(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns=")") + kMain + R"(" xmlns:x=")" +
                          kMain + R"(" xmlns:f="urn:other">)";
    std::string rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string r = std::to_string(i + 1);
        strings += cases[i].item;
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + std::to_string(i) + "</v></c></row>";
    }
    strings += "</sst>";
    std::string path = bookWithParts("foreign-items.xlsx", [&](std::map<std::string, std::string>& p) {
        p["xl/sharedStrings.xml"] = strings;
        p["xl/worksheets/sheet1.xml"] = sheetXml(rows);
    });
    auto readAll = [&](const char* when) {
        auto wb = Workbook::open(path);
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(wb->Worksheets(1)->Cells(int32_t(i) + 1, 1).Value(), Variant(cases[i].text)) << when << ": " << cases[i].item;
        return wb;
    };
    {
        auto wb = readAll("as read");
        wb->Worksheets(1)->Range("B1").setValue("new");
        wb->Save();
    }
    const std::string written = wbtest::partOf(path, "xl/sharedStrings.xml");
    EXPECT_TRUE(holds(written, R"( xmlns:f="urn:other")")) << written;
    for (const auto& c : cases) EXPECT_TRUE(holds(written, c.written.empty() ? c.item : c.written)) << written;
    readAll("written back");
}

// A text whose bytes or character references are no UTF-8 is refused where its cell is read,
// naming the cell, and the cells beside it read as ever. What the engine writes is XML any
// reader takes, whatever text it was given: each run of bytes that is no character becomes
// U+FFFD (in the file's own shared strings written back too), as do the characters XML forbids.
TEST(WorkbookParts, TextThatIsNoUtf8IsRefusedWhereReadAndNeverWritten) {
    const std::string ffd = "\xEF\xBF\xBD";
    struct Case {
        std::string inFile;  // between "a" and "b"
        int replaced;        // U+FFFD in its place once written: one a byte
    };
    const std::vector<Case> cases = {
        {"&#xD800;", 3},                  // a surrogate, by reference
        {"\xED\xA0\x80", 3},              // a surrogate's bytes
        {"\xC0\xAF", 2},                  // an overlong "/"
        {"\xE0\x80\xAF", 3},              // the same, longer
        {"\xF4\x90\x80\x80", 4},          // past U+10FFFF
        {"\xF5\x80", 2},                  // no lead byte of UTF-8
        {"\x80", 1},                      // a continuation byte alone
        {"\xE2\x82", 2},                  // a letter cut short
    };
    std::string items, rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string r = std::to_string(i + 1), text = "a" + cases[i].inFile + "b";
        items += "<si><t>" + text + "</t></si>";
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + std::to_string(i + 1) + "</v></c><c r=\"B" + r +
                "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c><c r=\"C" + r + "\" t=\"s\"><v>0</v></c></row>";
    }
    std::string path = bookWithParts("not-utf8.xlsx", [&](std::map<std::string, std::string>& p) {
        p["xl/sharedStrings.xml"] = std::string("<sst xmlns=\"") + kMain + "\"><si><t>fine</t></si>" + items + "</sst>";
        p["xl/worksheets/sheet1.xml"] = sheetXml(rows);
    });
    {
        auto wb = Workbook::open(path);
        auto ws = wb->Worksheets(1);
        for (size_t i = 0; i < cases.size(); ++i) {
            for (int32_t col : {1, 2}) {
                auto cell = ws->Cells(int32_t(i) + 1, col);
                const std::string says = "1004: The text in cell " + cell.Address(false, false) +
                                         " of the sheet Sheet1 cannot be read: it is not valid UTF-8.";
                EXPECT_EQ(errorOf([&] { (void)cell.Value(); }), says) << i;
                EXPECT_EQ(errorOf([&] { (void)cell.Text(); }), says) << i;
                EXPECT_EQ(errorOf([&] { (void)cell.Formula(); }), says) << i;
            }
            EXPECT_EQ(ws->Cells(int32_t(i) + 1, 3).Value(), Variant("fine"));
        }
        // Texts the program puts in: bytes that are no character go in as U+FFFD; a character
        // XML forbids is kept until it is written.
        ws->Range("D1").setValue("x\xED\xA0\x80y");
        EXPECT_EQ(ws->Range("D1").Value(), Variant("x" + ffd + ffd + ffd + "y"));
        ws->Range("D2").setValue("x\xEF\xBF\xBEy");
        EXPECT_EQ(ws->Range("D2").Value(), Variant("x\xEF\xBF\xBEy"));
        wb->AddWorksheet(nullptr, "Q\xEF\xBF\xBF" "1");
        wb->Save();
    }
    EXPECT_EQ(expatRefusal(path), "");
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string shown = "a";
        for (int k = 0; k < cases[i].replaced; ++k) shown += ffd;
        shown += "b";
        EXPECT_EQ(ws->Cells(int32_t(i) + 1, 1).Value(), Variant(shown)) << i;
        EXPECT_EQ(ws->Cells(int32_t(i) + 1, 2).Value(), Variant(shown)) << i;
    }
    EXPECT_EQ(ws->Range("D2").Value(), Variant("x" + ffd + "y"));
    EXPECT_TRUE(wb->findWorksheet("Q" + ffd + "1"));
}

TEST(WorkbookParts, TextsPutInAndReplacedOverAndOverKeepOnlyWhatCellsHold) {
    std::string path = (testsupport::FreshTestFolder("parts") / "replaced.xlsx").string();
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("B1").setValue("kept from the start");
    auto other = Workbook::create();
    // Far more texts than cells, each replacing the one before it in one of three cells.
    for (int i = 0; i < 200000; ++i) ws->Cells(1 + i % 3, 1).setValue("text " + std::to_string(i));
    ws->Range("A1:B3").Copy(other->Worksheets(1)->Range("C1"));
    EXPECT_EQ(ws->Range("A1").Value(), Variant("text 199998"));
    EXPECT_EQ(ws->Range("A2").Value(), Variant("text 199999"));
    EXPECT_EQ(ws->Range("A3").Value(), Variant("text 199997"));
    EXPECT_EQ(ws->Range("B1").Value(), Variant("kept from the start"));
    EXPECT_EQ(other->Worksheets(1)->Range("C2").Value(), Variant("text 199999"));
    EXPECT_EQ(other->Worksheets(1)->Range("D1").Value(), Variant("kept from the start"));
    wb->SaveAs(path);
    EXPECT_TRUE(holds(wbtest::partOf(path, "xl/sharedStrings.xml"), "uniqueCount=\"4\""));
    auto back = Workbook::open(path);
    EXPECT_EQ(back->Worksheets(1)->Range("A3").Value(), Variant("text 199997"));
    EXPECT_EQ(back->Worksheets(1)->Range("B1").Value(), Variant("kept from the start"));
}

namespace {

// The UTF-8 text in UTF-16 after its byte order mark, "~" standing for a high surrogate alone.
std::string utf16Of(const std::string& utf8, bool bigEndian) {
    std::string out;
    auto unit = [&](uint32_t u) {
        out += char(bigEndian ? u >> 8 : u & 0xFF);
        out += char(bigEndian ? u & 0xFF : u >> 8);
    };
    unit(0xFEFF);
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = uint8_t(utf8[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = c << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        i += n;
        if (c == '~') c = 0xD800;
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace

TEST(WorkbookParts, SheetsInOtherEncodingsAreRead) {
    // UTF-16 in either byte order by its byte order mark, a letter past U+FFFF as its two
    // surrogates; a surrogate alone is no text and is refused where its cell is read, as it is
    // in a part in UTF-8.
    const std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Gr)"
                             "\xC3\xBC\xC3\x9F"
                             R"(e</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>)"
                             "\xF0\x9F\x98\x80"
                             R"(</t></is></c></row><row r="3"><c r="A3" t="inlineStr"><is><t>a~b</t></is></c></row>)";
    std::string utf8 = sheetXml(rows);
    utf8.replace(utf8.find("UTF-8"), 5, "UTF-16");
    for (bool bigEndian : {false, true}) {
        std::string path = bookWithParts(bigEndian ? "utf16be.xlsx" : "utf16le.xlsx", [&](std::map<std::string, std::string>& p) {
            p["xl/worksheets/sheet1.xml"] = utf16Of(utf8, bigEndian);
        });
        auto wb = Workbook::open(path);
        auto ws = wb->Worksheets(1);
        EXPECT_EQ(ws->Range("A1").Value(), Variant("Gr\xC3\xBC\xC3\x9F" "e")) << bigEndian;
        EXPECT_EQ(ws->Range("A2").Value(), Variant("\xF0\x9F\x98\x80")) << bigEndian;
        EXPECT_EQ(errorOf([&] { (void)ws->Range("A3").Value(); }),
                  "1004: The text in cell A3 of the sheet Sheet1 cannot be read: it is not valid UTF-8.")
            << bigEndian;
    }
    // Latin-1 by the XML declaration, in a sheet and in the workbook part read for its DOM.
    std::string latin1 = sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Gr)"
                                  "\xFC\xDF"
                                  R"(e</t></is></c></row>)");
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    std::string path = bookWithParts("latin1.xlsx", [&](std::map<std::string, std::string>& p) {
        p["xl/worksheets/sheet1.xml"] = latin1;
        std::string& book = p["xl/workbook.xml"];
        book.replace(book.find("UTF-8"), 5, "ISO-8859-1");
        book.replace(book.find("name=\"Sheet1\""), 13, "name=\"Gr\xFC\xDF" "e\"");
    });
    auto wb = Workbook::open(path);
    EXPECT_EQ(wb->Worksheets(1)->Range("A1").Value(), Variant("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_EQ(wb->Worksheets(1)->Name(), "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST(WorkbookParts, SharedStringsNamedButMissingAreWrittenOnSaving) {
    // The relationships name a shared strings part the file lacks: the texts put in go into
    // a new one under that name, and the file opens again with them.
    std::string path = bookWithParts("named-not-there.xlsx", [](std::map<std::string, std::string>& p) {
        p.erase("xl/sharedStrings.xml");
        p["xl/worksheets/sheet1.xml"] = sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    });
    ASSERT_TRUE(holds(wbtest::partOf(path, "xl/_rels/workbook.xml.rels"), "sharedStrings.xml"));
    {
        auto wb = Workbook::open(path);
        wb->Worksheets(1)->Range("B1").setValue("Import Successful");
        wb->Save();
    }
    auto wb = Workbook::open(path);
    EXPECT_EQ(wb->Worksheets(1)->Range("B1").Value(), Variant("Import Successful"));
}
