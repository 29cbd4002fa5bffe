/*
 * Lays out a word-wrapped prompt above three buttons in a fixed-size window. Each button stores
 * its result and hides the window, leaving the caller to read ButtonResult and unload. Load resets
 * the result to No, so a close without any button reads as No.
 */
#include "ui/fMsgboxYesNoAll.h"

#include <QLabel>
#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

fMsgboxYesNoAll::fMsgboxYesNoAll() {
    setObjectName("fMsgboxYesNoAll");
    setCaption("Dialog Caption");
    setControlBox(false);
    setFixedClientSizeTwips(6180, 2340);
    lblMsgText = new QLabel(this);
    lblMsgText->setObjectName("lblMsgText");
    lblMsgText->setWordWrap(true);
    lblMsgText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(lblMsgText, 60, 60, 6015, 1275);
    cmdYes = new QPushButton("Yes", this);
    cmdYes->setObjectName("cmdYes");
    PlaceTwips(cmdYes, 600, 1620, 1215, 495);
    cmdNo = new QPushButton("No", this);
    cmdNo->setObjectName("cmdNo");
    PlaceTwips(cmdNo, 2460, 1620, 1215, 495);
    cmdNoAll = new QPushButton("No To All", this);
    cmdNoAll->setObjectName("cmdNoAll");
    PlaceTwips(cmdNoAll, 4260, 1620, 1215, 495);
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
    connect(cmdNoAll, &QPushButton::clicked, this, [this] { cmdNoAll_Click(); });
}

void fMsgboxYesNoAll::Form_Load() {
    // The reset on every load keeps a Yes from an earlier showing from carrying over.
    buttonResult_ = forms::vbNo;
    FrameWork::FormCenter(*this);
    LedgraForm::DisplayColors(*this);
}

void fMsgboxYesNoAll::setPrompt(const std::string& prompt) { lblMsgText->setText(QString::fromStdString(prompt)); }

void fMsgboxYesNoAll::cmdYes_Click() {
    buttonResult_ = forms::vbYes;
    Hide();
}

void fMsgboxYesNoAll::cmdNo_Click() {
    buttonResult_ = forms::vbNo;
    Hide();
}

void fMsgboxYesNoAll::cmdNoAll_Click() {
    // NoToAll is -1, a value distinct from both vbYes and vbNo.
    buttonResult_ = NoToAll;
    Hide();
}
