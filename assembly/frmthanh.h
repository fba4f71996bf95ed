// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentence assembly game: choose a letter, and the proverbs of its table come one at a time
// as word tiles in a random order, to be clicked back into their proper order. The round's rules
// are assembly::Round; this window holds its controls and shows what the round asks for.

#include "assembly/round.h"
#include "common/random.h"
#include "sound/cueplayer.h"
#include "store/connection.h"
#include "store/recordset.h"
#include "ui/animatedpicture.h"
#include "ui/controlarray.h"
#include "ui/focusmark.h"
#include "ui/glyph.h"
#include "ui/vnilabel.h"
#include "ui/window.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tucngu {

class FrmTHanh : public Window, private assembly::RoundView {
    Q_OBJECT
public:
    FrmTHanh(Host& host, RandomSource& random, Sound& sound);

    // The window's own area. Its width is the width W that the tile rows wrap against: the
    // desktop's frame lies outside it, so every tile the layout leaves on a row is wholly seen.
    static constexpr int WidthTwips = 8145;
    static constexpr int HeightTwips = 6300;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_MouseMove() override;
    // The close box unloads the window; its unload handling shows the main menu.
    void closeEvent(QCloseEvent* event) override;
    // The keys: Return and Space act on the focused control as a click does, Left and Right move
    // over the tiles in reading order, Escape leaves as the close box does.
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab move in reading order over the controls shown, and the focus leaves a
    // control as it is hidden the same way.
    bool focusNextPrevChild(bool next) override;

private:
    void Combo1_Click();
    void Label_Click(int index);
    void Label_MouseMove(int index);
    void LbNext_Click();
    void LbNext_MouseMove();
    void Image1_MouseMove();

    // The controls that can hold the focus now, in reading order.
    std::vector<QWidget*> focusOrder() const;
    void moveFocus(bool forward);
    // k for a tile Label(k), 0 for any other widget.
    int tileIndex(const QWidget* widget) const;
    // What a screen reader hears for a change: the focused control's description, set anew.
    static void say(QWidget* control, const QString& text);

    // Lets the mouse reach the tile layer only where a tile stands.
    void maskTileLayer();
    // The result line in its design box and font, grown or in a smaller font for a proverb that
    // would not show whole there.
    void fitResultLine();
    bool eventFilter(QObject* watched, QEvent* event) override;
    const FittedCaption& fitted(std::string_view caption);

    // assembly::RoundView
    void openRecords(const std::string& letter) override;
    bool bof() const override;
    bool eof() const override;
    void moveFirst() override;
    void moveNext() override;
    std::optional<std::string> field(int column) const override;
    void showLetterList() override;
    void hideLetterList() override;
    void showNext() override;
    void hideNext() override;
    void showResult(const std::string& line) override;
    void showMeaning(const std::string& meaning) override;
    void showWorkingText(const std::string& text) override;
    void tellEmptyTable() override;
    void tellUnreadable() override;
    void playCue(std::string_view file) override;
    void loadWordLabels(int n) override;
    float tileWidth(std::string_view caption) override;
    float windowWidth() const override;
    void layOutTiles(const assembly::Placement& placement) override;
    void removeTile(int k) override;
    void removeWord(int i) override;

    std::optional<Connection> dbConnection;
    std::optional<RecordSet> letterRecords;
    assembly::Round round_;
    // Each word of a round measured once, in the tile font, for the layout, its tiles and its word label.
    std::unordered_map<std::string, FittedCaption> fitted_;
    QCursor handPointer_;
    std::unique_ptr<CuePlayer> MediaPlayer1;

    // Made from the bottom of the drawing order up, so each later one covers the earlier ones.
    Control* Label1;
    ControlArray<VniLabel> LbTam{QStringLiteral("LbTam")};
    VniLabel* LbKQua;
    // The meaning after a round, where the tiles stood; it scrolls when it is too long.
    QScrollArea* KhungNghia;
    QLabel* LbNghia;
    Control* Image1;
    Control* Image2;
    AnimatedPicture* AnimatedGIF;
    QWidget* tileLayer;
    ControlArray<VniLabel> Label{QStringLiteral("Label")};
    GlyphLabel* LbNext;
    QLineEdit* Text1;
    QComboBox* Combo1;
    FocusMark* focusMark_;
};

}  // namespace tucngu
