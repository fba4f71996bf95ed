// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus drawn over a window's own art, for controls drawn as labels and pictures
// that have no focus frame of their own. A mouse user never sees it: it shows once a key has been
// used, over everything else in the window and letting the mouse through.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QPainter;

namespace tucngu {

class FocusMark : public QWidget {
    Q_OBJECT
public:
    // Paints the mark of a control; rect is the control's rectangle in the window.
    using Painter = std::function<void(QPainter& painter, const QRect& rect)>;

    // When the mark shows.
    enum class Shows {
        // From the program's first key on, in every window: one opened by a key shows it at once.
        // Only while the window is the active one.
        FromProgramsFirstKey,
        // From the window's first key on, a modifier alone included.
        FromWindowsFirstKey,
        // From a key in the window (a modifier alone is none: Alt may be on its way to the
        // desktop) until a mouse press in it.
        WhileKeysAreUsed,
    };

    // A rounded frame round the control, reach pixels outside it.
    struct Ring {
        QColor colour;
        qreal pen = 2;
        int reach = 3;
        qreal radius = 4;
        // A thin line inside the frame, so that it stands out on dark pictures as on light art.
        QColor inner = {};
    };
    // The radius of a control's own rounded corners, in pixels, where it has them: the ring
    // follows them.
    static constexpr const char* CornerProperty = "focusRingCorner";

    FocusMark(QWidget* window, Shows shows);
    // A ring round whichever control has the focus, but for those given a mark of their own.
    FocusMark(QWidget* window, Shows shows, Ring ring);

    // The control's own mark; without a ring, only controls given one are marked.
    void add(QWidget* control, Painter painter);
    bool keyUsed() const { return keyUsed_; }
    // The control whose mark shows now, or null.
    QWidget* marked() const;
    // Where the ring is drawn now (in the window), or empty.
    QRect ringBox() const;
    // Whether a key has been used since the program started (or since forgetKeys).
    static bool anyKeyUsed();
    // Back to the start's looks for the windows made from now on, as a fresh program.
    static void forgetKeys();

Q_SIGNALS:
    // The first key that shows the mark, pressed in this window.
    void firstKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void useKey(bool inThisWindow);
    QRect box(QWidget* control) const;
    void paintRing(QPainter& painter, QWidget* control) const;

    Shows shows_;
    std::optional<Ring> ring_;
    std::map<QWidget*, Painter> painters_;
    bool keyUsed_ = false;
    QPointer<QWidget> target_;
    QRect drawn_;
};

}  // namespace tucngu
