// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The proverb browser and editor: choose a letter, read its proverbs with their meanings, add
// entries and delete them. Its rules live in browser::Browser; the window holds the controls,
// wires their events to the browser and shows what the browser asks for.

#include "browser/browser.h"
#include "sound/cueplayer.h"
#include "ui/focusmark.h"
#include "ui/glyph.h"
#include "ui/keyboard.h"
#include "ui/listbox.h"
#include "ui/textbox.h"
#include "ui/window.h"

#include <QComboBox>
#include <QTimer>
#include <memory>

namespace tucngu {

class FrmCadao : public Window, private browser::BrowserView {
    Q_OBJECT
public:
    FrmCadao(Host& host, Sound& sound);

protected:
    void Form_Load() override;
    void Form_MouseMove() override;

private:
    void Combo1_Click();
    void List1_Click();
    void LbNew_Click();
    void LbSave_Click();
    void LbDelete_Click();
    void LbExit_Click();
    void Glyph_MouseMove();

    // browser::BrowserView
    void setProverbs(std::vector<std::string> items) override;
    void setMeanings(std::vector<std::string> items) override;
    void addEntry(const std::string& proverb, const std::string& meaning) override;
    int selectedEntry() const override;
    void showEntry(const std::string& proverb, const std::string& meaning) override;
    void clearEntry() override;
    QString proverbText() const override;
    QString meaningText() const override;
    void enableNew(bool enabled) override;
    void enableSave(bool enabled) override;
    void enableDelete(bool enabled) override;
    void playCue() override;
    void showMessage(const QString& text) override;
    void showRefusal(const QString& text, const Failure& cause) override;
    void armRetry(int milliseconds) override;
    void showWaiting(bool waiting) override;
    void changed(browser::Change change) override;

    std::unique_ptr<CuePlayer> MediaPlayer1;
    browser::Browser browser{*this};
    QTimer writeRetry;
    bool busyCursor = false;
    bool saveFromGlyph = false;  // the Save under way came from the focused glyph

    QComboBox* Combo1;
    ListBox* List1;
    ListBox* List2;
    TextBox* Text1;
    TextBox* Text2;
    GlyphLabel* LbNew;
    GlyphLabel* LbSave;
    GlyphLabel* LbDelete;
    GlyphLabel* LbExit;
    FocusMark* focusMarks;
};

}  // namespace tucngu
