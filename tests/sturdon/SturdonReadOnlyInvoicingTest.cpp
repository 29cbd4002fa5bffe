// The Sturdon invoicing window for users who may not change data: whatever they type into the
// newest invoice, switching the entry, switching the invoice and OK store none of it.
#include <QPointer>
#include <gtest/gtest.h>

#include <QPushButton>

#include "SturdonFixture.h"
#include "areas/sturdon/cfrmSturdonInvoicing.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "support/WindowTest.h"

namespace {

class SturdonReadOnlyInvoicingTest : public sturdontest::SturdonTest {
protected:
    // Every stored invoice figure and note, as one text.
    std::string stored() const {
        return text("SELECT COUNT(*) FROM SturdonInvoiceLines") + "|" + text("SELECT SUM(UnitsBuilt) FROM SturdonInvoiceLines") +
               "|" + text("SELECT SUM(Amount) FROM SturdonInvoiceLines") + "|" +
               text("SELECT SUM(ActualSavings) FROM SturdonInvoiceLines") + "|" +
               text("SELECT COUNT(*) FROM SturdonInvoiceHeaders WHERE Notes IS NOT NULL");
    }
};

TEST_F(SturdonReadOnlyInvoicingTest, TypingIsStoredByNoWayOfLeavingIt) {
    fillPlans();
    fillInvoices();
    for (int32_t mask : {testsupport::kReadOnly, testsupport::kAuditor}) {
        SCOPED_TRACE(mask);
        signIn(mask);
        const std::string before = stored();
        auto c = std::make_shared<cfrmSturdonInvoicing>();
        c->setConnectString(cs);
        c->setRegionToOpen(21);
        c->Prepare("B");
        auto& w = *c->Window();
        w.Show();
        ASSERT_EQ(w.lstLists[0]->ListIndex(), 0);   // invoice 8, the newest, open to typing
        auto type = [&](int16_t index, const std::string& value) {
            w.Text1[index]->setText(value);
            bool cancel = false;
            c->TextBox_Validate(index, cancel);
        };
        type(0, "2000");
        type(2, "4");
        w.NoteBox->setText("typed");
        w.lstLists[1]->setListIndex(1);   // the entry switched
        EXPECT_EQ(stored(), before);
        type(2, "5");
        w.lstLists[0]->setListIndex(1);   // the invoice switched
        EXPECT_EQ(stored(), before);
        w.lstLists[0]->setListIndex(0);
        type(2, "6");
        w.NoteBox->setText("typed again");
        QPointer<QWidget> open = &w;   // OK may unload the window, and Qt then deletes it
        click(w.cmdButton[0]);   // OK
        testsupport::ProcessEvents();
        EXPECT_EQ(stored(), before);
        if (open && w.isLoaded()) w.Unload();
    }
}

}  // namespace
