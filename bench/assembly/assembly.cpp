// SPDX-License-Identifier: GPL-3.0-or-later
// Round start benchmark of the sentence assembly game: from the click on Next to the first paint
// of the new tiles (the proverb read and prepared, the tiles numbered, the words split, the tiles
// loaded and laid out, then painted), beside a bare window that makes, shows and paints as many
// plain QLabels with the same captions, measured in the same run in alternating rounds. The game
// takes a round's tiles and word labels from those that earlier rounds unloaded and makes only
// the ones it never had: here the first round, untimed, makes them all.
// Usage: bench_assembly [ROUNDS]   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "assembly/frmthanh.h"
#include "bench/figures.h"
#include "common/appfolder.h"
#include "common/random.h"
#include "common/vni.h"
#include "sound/mediaplayer.h"
#include "store/batch.h"
#include "ui/fonts.h"
#include "ui/host.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tucngu;

namespace {

using tucngu::bench::Clock;
using tucngu::bench::median;
using tucngu::bench::ms;

// Keeps the labels painted since it was last cleared, so that a round counts as done only once
// every label of it that lies inside its window has been drawn.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QLabel*>(watched))
            painted.insert(watched);
        return false;
    }
    void check(const std::vector<QLabel*>& labels, const char* what)
    {
        for (QLabel* label : labels)
            if (label->isVisible() && label->window()->rect().intersects(label->geometry()) &&
                !painted.count(label)) {
                std::fprintf(stderr, "%s: %s was not painted\n", what,
                             label->objectName().toLatin1().constData());
                std::exit(1);
            }
        painted.clear();
    }
    std::set<QObject*> painted;
};

// Runs the event loop's pending work: the posted layout and update requests, then the paint.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Moves the pointer and lets the window system tell the windows. On X11 every control shown in
// the window under the pointer asks the display where the pointer is: the game is measured with
// the pointer on its Next glyph, as the user's is, the bare labels with the pointer off their
// window, so that they never pay for it.
void pointAt(QPoint global)
{
    QCursor::setPos(global);
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

struct Case {
    const char* name;
    std::string proverb;  // VNI
};

// A proverb text of exactly 254 codes, real words cut where the count runs out.
std::string longProverb()
{
    const char* lines[] = {"Có công mài sắt có ngày nên kim",
                           "Một cây làm chẳng nên non",
                           "ba cây chụm lại nên hòn núi cao",
                           "Ăn quả nhớ kẻ trồng cây",
                           "Uống nước nhớ nguồn",
                           "Bầu ơi thương lấy bí cùng",
                           "tuy rằng khác giống nhưng chung một giàn",
                           "Lá lành đùm lá rách",
                           "Thương người như thể thương thân",
                           "Gần mực thì đen gần đèn thì sáng"};
    std::string text;
    for (int i = 0; text.size() < 254; ++i) {
        if (!text.empty())
            text += ' ';
        text += vni::fromUnicode(QString::fromUtf8(lines[i % std::size(lines)]));
    }
    text.resize(254);
    while (text.back() == ' ')
        text.back() = 'a';
    return text;
}

std::string oneLetterWords()
{
    std::string text = "a";
    while (text.size() < 253)
        text += " a";
    return text + "a";  // 254 codes, 127 words
}

class Game {
public:
    Game(const fs::path& folder, const std::string& proverb) : folder_(folder)
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Data");
        const fs::path app = TUCNGU_APP_DIR;
        fs::copy(app / "sound", folder_ / "sound", fs::copy_options::recursive);
        fs::copy(app / "image", folder_ / "image", fs::copy_options::recursive);
        createProverbDatabase(folder_ / "Data" / "db1.sqlite");
        appendRecords(Connection(folder_ / "Data" / "db1.sqlite"), {{"L", proverb, "x"}});
        AppFolder::setRoot(folder_);
        host_.registerActivity(Activity::Assembly,
                               [this](Host& h) { return std::make_unique<FrmTHanh>(h, random_, sound_); });
        host_.show(Activity::Assembly);
        window_ = static_cast<FrmTHanh*>(host_.window(Activity::Assembly));
        window_->move(0, 0);
        paintNow();
        // The first round, by the letter list, so that every measured one starts from Next.
        auto* combo = window_->findChild<QComboBox*>(QStringLiteral("Combo1"));
        const int letter = combo->findText(QStringLiteral("L"));
        combo->setCurrentIndex(letter);
        Q_EMIT combo->activated(letter);
        paintNow();
    }
    ~Game()
    {
        if (window_)
            host_.unload(*window_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    VniLabel* label(const char* array, int index) const
    {
        return window_->findChild<VniLabel*>(QString::fromLatin1(array) + QString::number(index));
    }

    // The captions of the round's tiles, as shown.
    std::vector<QString> captions() const
    {
        std::vector<QString> out;
        for (int k = 1; VniLabel* tile = label("Label", k); ++k)
            out.push_back(tile->text());
        return out;
    }

    // Plays the round to its end, untimed: each word due, on the first tile that shows it. The
    // word list is whole at the start of a round.
    void finish()
    {
        std::vector<std::string> words;
        for (int i = 1; VniLabel* word = label("LbTam", i); ++i)
            words.push_back(word->caption());
        auto* next = window_->findChild<Control*>(QStringLiteral("LbNext"));
        for (std::size_t i = 0; i < words.size() && !next->isVisibleTo(window_); ++i) {
            const std::string& due = words[i];
            for (int k = 1; k <= 255; ++k)
                if (VniLabel* tile = label("Label", k);
                    tile && tile->isVisibleTo(window_) && tile->caption() == due) {
                    Q_EMIT tile->clicked();
                    break;
                }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paintNow();
    }

    // Next, up to the first paint of its round.
    double next(PaintCounter& counter)
    {
        auto* next = window_->findChild<Control*>(QStringLiteral("LbNext"));
        pointAt(next->mapToGlobal(next->rect().center()));
        counter.painted.clear();
        const auto start = Clock::now();
        Q_EMIT next->clicked();
        paintNow();
        const double took = ms(Clock::now() - start);
        std::vector<QLabel*> tiles;
        for (int k = 1; VniLabel* tile = label("Label", k); ++k)
            tiles.push_back(tile);
        counter.check(tiles, "the game");
        return took;
    }

private:
    fs::path folder_;
    ClockRandom random_;
    MixerSound sound_;
    Host host_;
    QPointer<FrmTHanh> window_;
};

// The same number of labels with the same captions in a bare window: made, sized to their text,
// set in rows as the tiles are, shown and painted.
class Bare {
public:
    Bare()
    {
        window_.setFixedSize(FrmTHanh::WidthTwips / 15, FrmTHanh::HeightTwips / 15);
        window_.setAutoFillBackground(true);
        QPalette white = window_.palette();
        white.setColor(QPalette::Window, Qt::white);
        window_.setPalette(white);
        window_.move(FrmTHanh::WidthTwips / 15 + 20, 0);
        window_.show();
        paintNow();
        green_ = window_.palette();
        green_.setColor(QPalette::Window, QColor(0x80, 0xFF, 0x80));
    }

    double labels(const std::vector<QString>& captions, PaintCounter& counter)
    {
        for (QLabel* label : made_)
            delete label;
        made_.clear();
        paintNow();
        pointAt(window_.geometry().bottomRight() + QPoint(0, 200));
        const QFont font = textFont(14.25, true);
        counter.painted.clear();
        const auto start = Clock::now();
        int x = 40, y = 32;
        for (const QString& caption : captions) {
            auto* label = new QLabel(caption, &window_);
            label->setFont(font);
            label->setPalette(green_);
            label->setAutoFillBackground(true);
            label->adjustSize();
            if (x > 40 && x + label->width() + 13 >= window_.width())
                x = 40, y += 33;
            label->move(x, y);
            label->show();
            x += label->width() + 7;
            made_.push_back(label);
        }
        paintNow();
        const double took = ms(Clock::now() - start);
        counter.check(made_, "the bare window");
        return took;
    }

private:
    QWidget window_;
    QPalette green_;
    std::vector<QLabel*> made_;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 41;
    PaintCounter counter;
    app.installEventFilter(&counter);

    const Case cases[] = {
        {"typical proverb, 8 words", vni::fromUnicode(QStringLiteral("Có công mài sắt có ngày nên kim"))},
        {"254 codes of words", longProverb()},
        {"254 codes, 127 one-letter words", oneLetterWords()},
    };
    const fs::path folder = fs::temp_directory_path() / ("tucngu-bench-assembly-" + std::to_string(getpid()));
    std::printf("platform %s, %d rounds of each, alternating; median times\n",
                QGuiApplication::platformName().toLatin1().constData(), rounds);
    for (const Case& c : cases) {
        Game game(folder, c.proverb);
        Bare bare;
        const std::vector<QString> captions = game.captions();
        // One of each to warm the caches.
        game.finish();
        game.next(counter);
        bare.labels(captions, counter);
        std::vector<double> window, labels;
        for (int i = 0; i < rounds; ++i) {
            game.finish();
            window.push_back(game.next(counter));
            labels.push_back(bare.labels(captions, counter));
        }
        const double w = median(window), b = median(labels);
        std::printf(
            "%-34s %3zu tiles: round start %7.3f ms, bare labels %7.3f ms, ratio %.2f (goal <= 1.5)\n",
            c.name, captions.size(), w, b, w / b);
    }
    return 0;
}
