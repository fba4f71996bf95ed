// SPDX-License-Identifier: GPL-3.0-or-later
// What the players sound like is measured through SDL's disk audio driver, which writes what
// would be heard to a file in real time. The device opens once per process, so each
// measurement runs in a child copy of this program that plays one scenario and exits before
// the tests start; the parent reads the file and the child's notes. Where a scenario must ask
// for sound before the device is open, the file is a FIFO: the device cannot open until the
// parent reads from it, which it does once the child says it has asked.
#include "sound/mediaplayer.h"
#include "sound/soundfile.h"
#include "tests/support/testsupport.h"

#include <QProcess>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using tucngu::MediaPlayer;
using tucngu::SoundDevice;

namespace {

constexpr int kRate = 44100;
constexpr double kSlack = 0.035;  // one mixer buffer (23 ms) plus margin
constexpr double kToneSeconds = 0.4;
constexpr const char* kScenarioVar = "TUCNGU_SOUND_SCENARIO";
constexpr const char* kFixturesVar = "TUCNGU_SOUND_FIXTURES";

// ---- Fixtures -------------------------------------------------------------------------------

std::vector<float> tone(double hz, double amplitude, double seconds)
{
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate));
    return s;
}

void put16(std::ostream& out, unsigned v)
{
    out.put(char(v & 0xff)).put(char(v >> 8 & 0xff));
}
void put32(std::ostream& out, unsigned v)
{
    put16(out, v & 0xffff), put16(out, v >> 16);
}

void writeWav(const fs::path& file, const std::vector<float>& mono)
{
    std::ofstream out(file, std::ios::binary);
    const unsigned bytes = unsigned(mono.size() * 2);
    out << "RIFF";
    put32(out, 36 + bytes);
    out << "WAVEfmt ";
    put32(out, 16), put16(out, 1), put16(out, 1), put32(out, kRate), put32(out, kRate * 2);
    put16(out, 2), put16(out, 16);
    out << "data";
    put32(out, bytes);
    for (float v : mono)
        put16(out, unsigned(std::int16_t(std::lround(v * 32767))) & 0xffff);
}

// A one-note piano tune: 0.3 s of middle-high C at the default 120 beats per minute.
void writeMidiNote(const fs::path& file)
{
    const std::string track = std::string("\x00\xC0\x00", 3)            // piano
                              + std::string("\x00\x90\x48\x64", 4)      // note on
                              + std::string("\x82\x20\x80\x48\x40", 5)  // 288 ticks later: off
                              + std::string("\x00\xFF\x2F\x00", 4);     // end of track
    std::ofstream out(file, std::ios::binary);
    out << "MThd" << std::string("\0\0\0\6\0\0\0\1\x01\xE0", 10) << "MTrk";
    out << std::string("\0\0\0", 3) << char(track.size()) << track;
}

void writeFixtures(const fs::path& dir)
{
    writeWav(dir / "tone.wav", tone(440, 0.5, kToneSeconds));
    std::vector<float> marked = tone(880, 0.5, 0.1);  // a different start shows where a play began
    const std::vector<float> rest = tone(440, 0.5, kToneSeconds - 0.1);
    marked.insert(marked.end(), rest.begin(), rest.end());
    writeWav(dir / "marked.wav", marked);
    writeWav(dir / "low.wav", tone(440, 0.3, kToneSeconds));
    writeWav(dir / "high.wav", tone(1000, 0.3, kToneSeconds));
    writeWav(dir / "click.wav", tone(1000, 0.3, 0.05));
    writeWav(dir / "crowd.wav", tone(300, 0.3, 2.0));
    // A constant level: what several players add up to does not depend on when each started.
    writeWav(dir / "level.wav", std::vector<float>(size_t(0.3 * kRate), 0.05f));
    std::ofstream(dir / "garbage.wav") << "this is not a sound";
    std::ofstream(dir / "garbage.mid") << "this is not a tune either";
    writeMidiNote(dir / "note.MID");
    // Files that are not files: opening the first two to read would wait for a writer or fail.
    mkfifo((dir / "fifo.wav").c_str(), 0600);
    mkfifo((dir / "fifo.mid").c_str(), 0600);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket.wav").string();
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(listening);  // the socket file stays
    fs::create_symlink("/dev/zero", dir / "device.wav");
    fs::create_directory(dir / "folder.wav");
}

// ---- The child side: scenarios played on the disk driver ------------------------------------

std::atomic<long long> mixedFrames{0};
void SDLCALL countFrames(void*, Uint8*, int bytes)
{
    mixedFrames += bytes / 4;
}

void waitUntil(const std::function<bool()>& done, double maxWallSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void waitForTheDevice()
{
    waitUntil([] { return tucngu::soundDevice() != SoundDevice::Opening; }, 30);
}

// Starts the device and a clock that counts what has been written to the audio file, so
// waits and notes are in audio time even when the machine is busy.
void startClock()
{
    tucngu::initSound();
    waitForTheDevice();
    Mix_SetPostMix(countFrames, nullptr);
}

void waitAudio(double seconds)
{
    const long long target = mixedFrames + static_cast<long long>(seconds * kRate);
    waitUntil([&] { return mixedFrames >= target; }, 5 + 10 * seconds);
}

// Files are decoded on the sound thread: scenarios that time a play wait for that first.
void waitDecoded()
{
    waitUntil(tucngu::soundIdle, 30);
}

// A note for the parent: "name value", value in audio frames unless told otherwise.
void note(const char* name, long long value)
{
    std::printf("%s %lld\n", name, value);
}
void noteTime(const char* name)
{
    note(name, mixedFrames);
}

fs::path fixture(const char* name)
{
    return fs::path(std::getenv(kFixturesVar)) / name;
}

fs::path tune()
{
    const fs::path project = tucngu::test::sourceDir() / "assets/app/sound/NhacNen.mid";
    return fs::exists(project) ? project : fixture("note.MID");
}

void playsOnce()
{
    startClock();
    MediaPlayer player;
    player.setFileName(fixture("tone.wav"));
    waitAudio(0.1);
    noteTime("play");
    player.play();
    note("playingAtOnce", player.isPlaying());
    // A window selects its cue again on every mouse move: that must not cut the cue short.
    waitAudio(kToneSeconds / 2);
    player.setFileName(fixture("tone.wav"));
    waitAudio(kToneSeconds / 2 + 0.3);
    note("playingAfterEnd", player.isPlaying());
}

void playRestarts()
{
    startClock();
    MediaPlayer player;
    player.setFileName(fixture("marked.wav"));
    waitDecoded();
    noteTime("play");
    player.play();
    waitAudio(0.2);
    noteTime("again");
    player.play();
    waitAudio(kToneSeconds + 0.2);
    noteTime("afterEnd");
    player.play();
    waitAudio(kToneSeconds + 0.2);
}

void stopAndDestroySilence()
{
    startClock();
    MediaPlayer stopped;
    stopped.setFileName(fixture("tone.wav"));
    waitDecoded();
    noteTime("play");
    stopped.play();
    waitAudio(0.15);
    noteTime("stop");
    stopped.stop();
    note("playingAfterStop", stopped.isPlaying());
    waitAudio(0.3);
    {
        MediaPlayer destroyed;
        destroyed.setFileName(fixture("tone.wav"));
        waitDecoded();
        noteTime("playSecond");
        destroyed.play();
        waitAudio(0.15);
        noteTime("destroy");
    }
    waitAudio(0.3);
}

void twoPlayersMix()
{
    startClock();
    MediaPlayer low, high;
    low.setFileName(fixture("low.wav"));
    high.setFileName(fixture("high.wav"));
    waitDecoded();
    noteTime("play");
    low.play();
    waitAudio(0.1);
    noteTime("playHigh");
    high.play();
    waitAudio(kToneSeconds + 0.2);
}

// More players than the mixer's default eight channels, some replaced while others live.
void manyPlayersEachHaveAChannel()
{
    startClock();
    std::vector<std::unique_ptr<MediaPlayer>> players;
    auto fill = [&] {
        for (auto& p : players)
            if (!p) {
                p = std::make_unique<MediaPlayer>();
                p->setFileName(fixture("level.wav"));
            }
    };
    players.resize(10);
    fill();
    waitDecoded();
    note("channels", Mix_AllocateChannels(-1));
    noteTime("play");
    for (auto& p : players)
        p->play();
    waitAudio(0.5);
    for (size_t i = 0; i < players.size(); i += 2)
        players[i].reset();
    fill();
    waitDecoded();
    note("channelsAfterReplacing", Mix_AllocateChannels(-1));
    noteTime("playReplaced");
    for (auto& p : players)
        p->play();
    waitAudio(0.5);
}

void volumeScalesAmplitude()
{
    startClock();
    const auto playAndNote = [](MediaPlayer& player, const char* name) {
        noteTime(name);
        player.play();
        waitAudio(0.35);
        player.stop();  // each tune has its own synthesizer, so nothing carries over to the next
        waitAudio(0.15);
    };
    MediaPlayer wavFull(0), wavHalf(-600), midiFull(0), midiHalf(-600);
    wavFull.setFileName(fixture("tone.wav"));
    wavHalf.setFileName(fixture("tone.wav"));
    midiFull.setFileName(fixture("note.MID"));
    midiHalf.setFileName(fixture("note.MID"));
    waitDecoded();
    playAndNote(wavFull, "wavFull");
    playAndNote(wavHalf, "wavHalf");
    playAndNote(midiFull, "midiFull");
    playAndNote(midiHalf, "midiHalf");
}

void tunePlaysOnce()
{
    startClock();
    MediaPlayer player;
    player.setFileName(tune());
    waitDecoded();
    noteTime("play");
    player.play();
    note("playingAtOnce", player.isPlaying());
    waitUntil([&] { return !player.isPlaying(); }, 120);
    noteTime("ended");
    waitAudio(1.0);
    note("playingLater", player.isPlaying());
}

fs::path projectSound(const char* name)
{
    return tucngu::test::sourceDir() / "assets/app/sound" / name;
}

// The assembly game's pace: a round begun while the applause still sounds, its first two words
// clicked 0.13 s apart on the one player, each click selecting its cue again.
constexpr int kQuickRounds = 8;
void quickClicks()
{
    startClock();
    MediaPlayer player;
    for (int round = 0; round < kQuickRounds; ++round) {
        player.setFileName(fixture("crowd.wav"));
        player.play();
        waitAudio(0.5);
        for (int click = 0; click < 2; ++click) {
            if (click)
                std::this_thread::sleep_for(std::chrono::milliseconds(130));
            player.setFileName(fixture("click.wav"));
            player.play();
        }
        waitAudio(0.3);
    }
}

// The tune of the fixtures folder, to its end.
void tuneToItsEnd()
{
    startClock();
    MediaPlayer player;
    player.setFileName(fixture("tune.mid"));
    waitDecoded();
    player.play();
    waitUntil([&] { return !player.isPlaying(); }, 120);
}

// The memory game plays its music and its cues at full scale together.
void tuneSitsUnderTheGameCues()
{
    startClock();
    MediaPlayer click, applause, music;
    click.setFileName(projectSound("chon.wav"));
    applause.setFileName(projectSound("votay.wav"));
    music.setFileName(projectSound("NhacNen.mid"));
    waitAudio(0.1);
    noteTime("play");
    click.play();
    waitAudio(0.5);
    noteTime("applause");
    applause.play();
    waitAudio(3.0);
    waitDecoded();
    noteTime("music");
    music.play();
    note("playingAtOnce", music.isPlaying());
    waitUntil([&] { return !music.isPlaying(); }, 120);
    noteTime("ended");
    waitAudio(1.0);
    note("playingLater", music.isPlaying());
}

void applauseIsACrowd()
{
    startClock();
    MediaPlayer applause;
    applause.setFileName(projectSound("votay.wav"));
    waitAudio(0.1);
    noteTime("play");
    applause.play();
    waitAudio(2.8);
}

void secondTuneTakesOverTheStream()
{
    startClock();
    MediaPlayer first, second, sound;
    first.setFileName(fixture("note.MID"));
    second.setFileName(tune());
    sound.setFileName(fixture("tone.wav"));
    waitDecoded();
    first.play();
    sound.play();
    waitAudio(0.1);
    second.play();
    note("firstPlaying", first.isPlaying());
    note("secondPlaying", second.isPlaying());
    note("soundPlaying", sound.isPlaying());
    first.stop();
    waitAudio(0.05);
    note("secondPlayingAfterFirstStops", second.isPlaying());
}

void badFilesStaySilent()
{
    startClock();
    MediaPlayer none, replaced, good;
    std::vector<std::unique_ptr<MediaPlayer>> bad;
    for (const char* file : {"missing.wav", "garbage.wav", "garbage.mid", "fifo.wav", "fifo.mid",
                             "socket.wav", "device.wav", "folder.wav"}) {
        bad.push_back(std::make_unique<MediaPlayer>());
        bad.back()->setFileName(fixture(file));
    }
    replaced.setFileName(fixture("tone.wav"));
    replaced.play();
    replaced.setFileName(fixture("missing-too.wav"));  // as a window does when its file is gone
    waitDecoded();
    std::vector<MediaPlayer*> silent{&none, &replaced};
    for (const auto& p : bad)
        silent.push_back(p.get());
    bool anyPlaying = false;
    for (MediaPlayer* p : silent) {
        for (int i = 0; i < 2; ++i)
            p->play();
        anyPlaying = anyPlaying || p->isPlaying();
    }
    note("anyPlaying", anyPlaying);
    bad[0]->setFileName(fixture("missing.wav"));
    bad[0]->play();
    waitAudio(0.3);
    // Nothing above held up the sound thread.
    good.setFileName(fixture("tone.wav"));
    waitDecoded();
    noteTime("play");
    good.play();
    waitAudio(kToneSeconds + 0.2);
}

void noDeviceRunsSilently()
{
    tucngu::initSound();
    tucngu::initSound();
    auto wav = std::make_unique<MediaPlayer>();
    MediaPlayer midi, missing;
    wav->setFileName(fixture("tone.wav"));
    wav->play();  // most likely before the device is known to be missing
    waitForTheDevice();
    note("silent", tucngu::soundDevice() == SoundDevice::Silent);
    midi.setFileName(fixture("note.MID"));
    missing.setFileName(fixture("missing.wav"));
    for (MediaPlayer* p : {wav.get(), &midi, &missing})
        p->play();
    note("anyPlaying", wav->isPlaying() || midi.isPlaying() || missing.isPlaying());
    wav->stop();
    wav.reset();
    MediaPlayer later;
    later.setFileName(fixture("tone.wav"));
    later.play();
    note("laterPlaying", later.isPlaying());
}

// The process ends with a player still sounding, one of them outliving the mixer's close.
void exitWhileSounding()
{
    startClock();
    static MediaPlayer outliving;
    outliving.setFileName(fixture("tone.wav"));
    outliving.play();
    waitAudio(0.1);
}

// Asked for while the device cannot open yet (its file is a FIFO nobody reads): a play asked for
// twice at once sounds once when it opens, the second restarting it at once; a stop or another
// select cancels it.
void cuesBeforeTheDeviceOpens()
{
    tucngu::initSound();
    MediaPlayer once, stopped, reselected;
    once.setFileName(fixture("tone.wav"));
    once.play();
    once.play();
    stopped.setFileName(fixture("high.wav"));
    stopped.play();
    stopped.stop();
    reselected.setFileName(fixture("marked.wav"));
    reselected.play();
    reselected.setFileName(fixture("high.wav"));
    note("deviceOpenWhenAsked", tucngu::soundDevice() == SoundDevice::Open);
    note("waitingIsPlaying", once.isPlaying());
    note("cancelledIsPlaying", stopped.isPlaying() || reselected.isPlaying());
    note("asked", 1);
    std::fflush(stdout);
    startClock();
    waitAudio(kToneSeconds + 0.3);
    note("playingAfterEnd", once.isPlaying());
}

// Two clicks asked for 0.13 s apart before the device can open: both sound once it opens, as far
// apart as they were asked.
void cuesAtAPaceBeforeTheDeviceOpens()
{
    tucngu::initSound();
    MediaPlayer player;
    player.setFileName(fixture("click.wav"));
    player.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(130));
    player.play();
    note("asked", 1);
    std::fflush(stdout);
    startClock();
    waitAudio(0.6);
}

// The program ends while the device is still opening, and stays so.
void exitWhileTheDeviceOpens()
{
    MediaPlayer player;
    player.setFileName(fixture("tone.wav"));
    player.play();
    note("asked", 1);
    std::fflush(stdout);
}

void waitForSignal()
{
    MediaPlayer player;
    player.setFileName(fixture("tone.wav"));
    player.play();
    std::printf("ready\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(20));
}

const std::map<std::string, void (*)()>& scenarios()
{
    static const std::map<std::string, void (*)()> all{
        {"PlaysOnceThenSilence", playsOnce},
        {"PlayAgainRestartsFromTheStart", playRestarts},
        {"StopAndDestructionSilence", stopAndDestroySilence},
        {"TwoPlayersMix", twoPlayersMix},
        {"EveryPlayerHasItsOwnChannel", manyPlayersEachHaveAChannel},
        {"VolumeMinus600HalvesTheAmplitude", volumeScalesAmplitude},
        {"TunePlaysOnceWithoutLooping", tunePlaysOnce},
        {"TuneSitsUnderTheGameCues", tuneSitsUnderTheGameCues},
        {"ApplauseIsACrowdWithoutGaps", applauseIsACrowd},
        {"SecondTuneTakesOverTheStream", secondTuneTakesOverTheStream},
        {"MissingAndGarbageFilesWarnOncePerSelect", badFilesStaySilent},
        {"noDevice", noDeviceRunsSilently},
        {"ExitWhileSoundingIsClean", exitWhileSounding},
        {"CuesAskedBeforeTheDeviceOpensSoundOnceWhenItOpens", cuesBeforeTheDeviceOpens},
        {"exitWhileTheDeviceOpens", exitWhileTheDeviceOpens},
        {"waitForSignal", waitForSignal},
        {"tuneToItsEnd", tuneToItsEnd},
        {"EveryClickAskedAtAQuickPaceIsHeard", quickClicks},
        {"CuesAskedBeforeTheDeviceOpensAtAPaceSoundAtThatPace", cuesAtAPaceBeforeTheDeviceOpens},
    };
    return all;
}

// Before main: a child started by the tests runs its scenario and ends.
[[maybe_unused]] const bool childScenarioRan = [] {
    const char* name = std::getenv(kScenarioVar);
    if (!name)
        return false;
    const auto found = scenarios().find(name);
    if (found == scenarios().end()) {
        std::fprintf(stderr, "unknown scenario %s\n", name);
        std::exit(2);
    }
    found->second();
    std::exit(0);
}();

// ---- The parent side: starting children and reading what they played ------------------------

// Starts this program again to play one scenario; its sound goes to dir/<scenario>.raw unless
// the extra environment chooses another driver.
std::unique_ptr<QProcess> startChild(const std::string& scenario, const fs::path& dir,
                                     const std::vector<std::pair<const char*, const char*>>& extraEnv = {})
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kScenarioVar, QString::fromStdString(scenario));
    env.insert(kFixturesVar, QString::fromStdString(dir.string()));
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", QString::fromStdString((dir / (scenario + ".raw")).string()));
    for (const auto& [name, value] : extraEnv)
        env.insert(name, value);
    child->setProcessEnvironment(env);
    // Should the scenario not run, the tests must not run again either.
    child->start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                 {QStringLiteral("--gtest_filter=-*")});
    return child;
}

// The sound of a child whose device file is a FIFO: the device opens when open() is called here,
// and what it plays is copied to the raw file that collect() reads.
class AudioGate {
public:
    AudioGate(fs::path fifo, fs::path raw) : fifo_(std::move(fifo)), raw_(std::move(raw))
    {
        mkfifo(fifo_.c_str(), 0600);
    }
    ~AudioGate() { finish(); }
    AudioGate(const AudioGate&) = delete;
    AudioGate& operator=(const AudioGate&) = delete;

    const fs::path& fifo() const { return fifo_; }

    void open()
    {
        copier_ = std::thread([this] {
            const int in = ::open(fifo_.c_str(), O_RDONLY);
            std::ofstream out(raw_, std::ios::binary);
            char buffer[65536];
            for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;)
                out.write(buffer, n);
            if (in >= 0)
                ::close(in);
        });
    }

    // Once the child has ended: should it never have opened its end, a writer of our own
    // ends the copy.
    void finish()
    {
        if (!copier_.joinable())
            return;
        const int unblock = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (unblock >= 0)
            ::close(unblock);
        copier_.join();
    }

private:
    fs::path fifo_, raw_;
    std::thread copier_;
};

// Waits until the child has written the note named.
bool waitForNote(QProcess& child, const char* name, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!child.peek(1 << 16).contains(name)) {
        if (child.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline)
            return false;
        child.waitForReadyRead(100);
    }
    return true;
}

struct Span {
    long long begin, end;
    double seconds() const { return double(end - begin) / kRate; }
};

struct Heard {
    bool exitedNormally = false;
    int exitCode = -1;
    std::map<std::string, long long> notes;
    std::vector<std::string> errorLines;
    std::vector<float> left;  // the file's left channel, full scale 1
    std::vector<Span> spans;  // where it is not silent
    long long offset = 0;     // file frame = clock frame + offset

    long long note(const std::string& name) const
    {
        const auto found = notes.find(name);
        if (found == notes.end()) {
            ADD_FAILURE() << "the child did not note " << name;
            return 0;
        }
        return found->second;
    }
    long long at(const std::string& name) const { return note(name) + offset; }
    long long endOfFile() const { return static_cast<long long>(left.size()); }

    std::string allErrors() const
    {
        std::string all;
        for (const std::string& line : errorLines)
            all += line + '\n';
        return all;
    }

    int errorLinesNaming(const std::string& text) const
    {
        return int(std::count_if(errorLines.begin(), errorLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

constexpr long long frames(double seconds)
{
    return static_cast<long long>(seconds * kRate);
}

// Runs of samples above -40 dBFS, bridging the short dips where a wave crosses zero.
std::vector<Span> soundingSpans(const std::vector<float>& x)
{
    std::vector<Span> spans;
    const long long bridge = frames(0.005);
    for (long long i = 0; i < static_cast<long long>(x.size()); ++i) {
        if (std::fabs(x[i]) < 0.01f)
            continue;
        if (!spans.empty() && i - spans.back().end <= bridge)
            spans.back().end = i + 1;
        else
            spans.push_back({i, i + 1});
    }
    return spans;
}

Heard collect(QProcess& child, const fs::path& rawFile, const std::string& firstPlay,
              AudioGate* gate = nullptr)
{
    Heard heard;
    if (!child.waitForFinished(60000))
        child.kill(), child.waitForFinished();
    if (gate)
        gate->finish();
    heard.exitedNormally = child.exitStatus() == QProcess::NormalExit;
    heard.exitCode = child.exitCode();
    std::istringstream out(child.readAllStandardOutput().toStdString());
    for (std::string name; out >> name;)
        out >> heard.notes[name];
    std::istringstream err(child.readAllStandardError().toStdString());
    for (std::string line; std::getline(err, line);)
        heard.errorLines.push_back(line);

    std::ifstream raw(rawFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(raw), {}};
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const auto sample = std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        heard.left.push_back(sample / 32768.0f);
    }
    heard.spans = soundingSpans(heard.left);
    // The clock starts a little after the file does; the first play's onset ties them.
    if (!heard.spans.empty() && heard.notes.count(firstPlay))
        heard.offset = heard.spans.front().begin - heard.notes[firstPlay];
    return heard;
}

// Amplitude of one frequency in x[begin, end) (Goertzel).
double amplitudeAt(const std::vector<float>& x, long long begin, long long end, double hz)
{
    const double w = 2 * std::numbers::pi * hz / kRate;
    double s1 = 0, s2 = 0;
    for (long long i = begin; i < end; ++i) {
        const double s = x[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 2 * std::sqrt(power) / double(end - begin);
}

double rms(const std::vector<float>& x, long long begin, long long end)
{
    double sum = 0;
    for (long long i = begin; i < end; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(end - begin));
}

double median(const std::vector<float>& x, long long begin, long long end)
{
    std::vector<float> part(x.begin() + begin, x.begin() + end);
    std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
    return part[part.size() / 2];
}

// Each test in this suite reads what its scenario, named like the test, played. The suite
// starts the children of all selected tests together, so they share the real-time wait; the
// tunes, rendered as fast as the synthesiser goes, only after those, so that they do not starve
// the others' timing.
class PlayerOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = std::make_unique<tucngu::test::TempDir>();
        writeFixtures(dir->path());
        for (const bool tunes : {false, true})
            playScenarios(tunes);
    }

    // The tune's two tests hear one child, the game's cues and then its music to the end: a
    // rendering of the tune takes the processor for seconds.
    static std::string scenarioOf(const std::string& test)
    {
        const bool gameSounds = fs::exists(projectSound("chon.wav")) &&
                                fs::exists(projectSound("votay.wav")) &&
                                fs::exists(projectSound("NhacNen.mid"));
        return test == "TunePlaysOnceWithoutLooping" && gameSounds ? "TuneSitsUnderTheGameCues" : test;
    }

    static void playScenarios(bool tunes)
    {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        std::map<std::string, std::string> heardIn;  // test → scenario
        std::map<std::string, std::unique_ptr<QProcess>> children;
        std::map<std::string, std::unique_ptr<AudioGate>> gates;
        for (int i = 0; i < suite->total_test_count(); ++i) {
            const ::testing::TestInfo* test = suite->GetTestInfo(i);
            const std::string name = scenarioOf(test->name());
            const fs::path raw = dir->path() / (name + ".raw");
            if (!test->should_run() || !scenarios().count(name) || name.starts_with("Tune") != tunes)
                continue;
            heardIn[test->name()] = name;
            if (children.count(name))
                continue;
            if (tunes) {  // the project's tune lasts minutes: no waiting in real time
                children[name] = startChild(name, dir->path(), {{"SDL_DISKAUDIODELAY", "0"}});
            } else if (name.starts_with("CuesAskedBefore")) {
                gates[name] = std::make_unique<AudioGate>(dir->path() / (name + ".fifo"), raw);
                const std::string fifo = gates[name]->fifo().string();
                children[name] = startChild(name, dir->path(), {{"SDL_DISKAUDIOFILE", fifo.c_str()}});
            } else {
                children[name] = startChild(name, dir->path());
            }
        }
        for (auto& [name, gate] : gates) {
            // Were the calls to wait for the device, the child would not get this far.
            if (!waitForNote(*children[name], "asked", 20000))
                askedLate.insert(name);
            gate->open();
        }
        std::map<std::string, Heard> played;
        for (auto& [name, child] : children) {
            const auto gate = gates.find(name);
            played[name] = collect(*child, dir->path() / (name + ".raw"), "play",
                                   gate == gates.end() ? nullptr : gate->second.get());
        }
        for (const auto& [test, name] : heardIn)
            results[test] = played[name];
    }
    static void TearDownTestSuite()
    {
        results.clear();
        askedLate.clear();
        dir.reset();
    }

    static const Heard& heard()
    {
        const Heard& h = results[::testing::UnitTest::GetInstance()->current_test_info()->name()];
        EXPECT_TRUE(h.exitedNormally);
        EXPECT_EQ(h.exitCode, 0);
        return h;
    }

    static inline std::unique_ptr<tucngu::test::TempDir> dir;
    static inline std::map<std::string, Heard> results;
    static inline std::set<std::string> askedLate;  // only once the device could open
};

// Where a 1 kHz sound begins, in 10 ms windows: heard after at least 20 ms without it.
std::vector<long long> onsetsAt1kHz(const std::vector<float>& x)
{
    const long long window = frames(0.01);
    std::vector<long long> onsets;
    int quiet = 2;
    for (long long at = 0; at + window <= static_cast<long long>(x.size()); at += window) {
        const bool on = amplitudeAt(x, at, at + window, 1000) > 0.1;
        if (on && quiet >= 2)
            onsets.push_back(at);
        quiet = on ? 0 : quiet + 1;
    }
    return onsets;
}

TEST_F(PlayerOutput, EveryClickAskedAtAQuickPaceIsHeard)
{
    const Heard& h = heard();
    EXPECT_EQ(onsetsAt1kHz(h.left).size(), 2u * kQuickRounds);
}

TEST_F(PlayerOutput, PlaysOnceThenSilence)
{
    const Heard& h = heard();
    ASSERT_EQ(h.spans.size(), 1u);
    EXPECT_NEAR(h.spans[0].seconds(), kToneSeconds, 0.01);
    EXPECT_GE(h.endOfFile() - h.spans[0].end, frames(0.2)) << "silence after the end";
    EXPECT_EQ(h.note("playingAtOnce"), 1);
    EXPECT_EQ(h.note("playingAfterEnd"), 0);
}

TEST_F(PlayerOutput, PlayAgainRestartsFromTheStart)
{
    const Heard& h = heard();
    ASSERT_EQ(h.spans.size(), 2u);
    const double offset = double(h.note("again") - h.note("play")) / kRate;
    EXPECT_NEAR(h.spans[0].seconds(), offset + kToneSeconds, kSlack) << "cut at the restart, then whole";
    // The marker that opens the file sounds again at the restart, after the body had begun.
    const long long again = h.at("again");
    EXPECT_LT(amplitudeAt(h.left, again - frames(0.09), again - frames(0.04), 880), 0.05);
    EXPECT_NEAR(amplitudeAt(h.left, again + frames(0.03), again + frames(0.07), 880), 0.5, 0.05);
    // Played after it ended: whole again, from its start.
    EXPECT_NEAR(h.spans[1].begin, h.at("afterEnd"), frames(kSlack));
    EXPECT_NEAR(h.spans[1].seconds(), kToneSeconds, 0.01);
    EXPECT_NEAR(amplitudeAt(h.left, h.spans[1].begin, h.spans[1].begin + frames(0.08), 880), 0.5, 0.05);
}

TEST_F(PlayerOutput, StopAndDestructionSilence)
{
    const Heard& h = heard();
    ASSERT_EQ(h.spans.size(), 2u);
    EXPECT_NEAR(h.spans[0].end, h.at("stop"), frames(kSlack));
    EXPECT_EQ(h.note("playingAfterStop"), 0);
    EXPECT_NEAR(h.spans[1].begin, h.at("playSecond"), frames(kSlack));
    EXPECT_NEAR(h.spans[1].end, h.at("destroy"), frames(kSlack));
}

TEST_F(PlayerOutput, TwoPlayersMix)
{
    const Heard& h = heard();
    const long long start = h.at("play"), high = h.at("playHigh");
    EXPECT_NEAR(amplitudeAt(h.left, start + frames(0.01), high - frames(0.01), 440), 0.3, 0.02);
    EXPECT_LT(amplitudeAt(h.left, start + frames(0.01), high - frames(0.01), 1000), 0.02);
    const long long both = high + frames(kSlack), bothEnd = start + frames(kToneSeconds - 0.01);
    EXPECT_NEAR(amplitudeAt(h.left, both, bothEnd, 440), 0.3, 0.02);
    EXPECT_NEAR(amplitudeAt(h.left, both, bothEnd, 1000), 0.3, 0.02);
}

TEST_F(PlayerOutput, EveryPlayerHasItsOwnChannel)
{
    const Heard& h = heard();
    for (const char* play : {"play", "playReplaced"}) {
        const long long middle = h.at(play) + frames(0.15);
        EXPECT_NEAR(median(h.left, middle - frames(0.05), middle + frames(0.05)), 10 * 0.05, 0.005) << play;
    }
    EXPECT_GE(h.note("channels"), 10);
    EXPECT_EQ(h.note("channelsAfterReplacing"), h.note("channels")) << "freed channels are reused";
}

TEST_F(PlayerOutput, VolumeMinus600HalvesTheAmplitude)
{
    const Heard& h = heard();
    const auto level = [&](const char* play) {
        const long long start = h.at(play);
        return rms(h.left, start + frames(0.05), start + frames(0.25));
    };
    for (const auto& [full, half] : {std::pair{"wavFull", "wavHalf"}, std::pair{"midiFull", "midiHalf"}}) {
        ASSERT_GT(level(full), 0.01) << full;
        EXPECT_NEAR(level(half) / level(full), 0.5, 0.02) << half;
    }
}

TEST_F(PlayerOutput, TunePlaysOnceWithoutLooping)
{
    const Heard& h = heard();
    ASSERT_FALSE(h.spans.empty());
    EXPECT_EQ(h.note("playingAtOnce"), 1);
    EXPECT_EQ(h.note("playingLater"), 0);
    EXPECT_LE(h.spans.back().end, h.at("ended") + frames(kSlack));
    EXPECT_GE(h.endOfFile() - h.spans.back().end, frames(0.9)) << "silence after the end";
}

// Level in dBFS of what sounds in x[begin, end): from the first to the last sample above -60 dBFS.
struct Level {
    double rms, peak;
};
Level soundingLevel(const std::vector<float>& x, long long begin, long long end)
{
    const auto loud = [](float v) { return std::fabs(v) > 0.001f; };
    const auto first = std::find_if(x.begin() + begin, x.begin() + end, loud);
    const auto last =
        std::find_if(std::make_reverse_iterator(x.begin() + end), std::make_reverse_iterator(first), loud)
            .base();
    if (first >= last)
        return {-200, -200};
    const long long b = first - x.begin(), e = last - x.begin();
    float peak = 0;
    for (long long i = b; i < e; ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return {20 * std::log10(rms(x, b, e)), 20 * std::log10(double(peak))};
}

// The left channel of a 16-bit PCM WAV file: what the mixer plays of it at full volume.
std::vector<float> wavLeft(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<float> left;
    unsigned channels = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        if (id == "fmt ")
            channels = u16(at + 10);
        if (id == "data" && channels > 0)
            for (std::size_t i = at + 8; i + 2 <= at + 8 + size && i + 2 <= bytes.size(); i += 2 * channels)
                left.push_back(float(std::int16_t(u16(i))) / 32768.0f);
        at += 8 + size + (size & 1);
    }
    return left;
}

// Level in dBFS of the loudest stretch of `seconds` in x: how loud a short cue strikes the ear.
double loudestStretch(const std::vector<float>& x, double seconds)
{
    const long long window = std::min(frames(seconds), static_cast<long long>(x.size()));
    double best = 0;
    for (long long i = 0; i + window <= static_cast<long long>(x.size()); i += frames(0.001))
        best = std::max(best, rms(x, i, i + window));
    return 20 * std::log10(best);
}

// The cues must stand out over the music, and the music must not sink out of hearing. The cues'
// levels come from their files (the mixer plays them unchanged at full volume), the music's from
// what was heard, so that no timing of the recording enters the comparison. The click is the
// shortest cue and the one the music would mask: the music stays 10 dB under its 50 ms level.
TEST_F(PlayerOutput, TuneSitsUnderTheGameCues)
{
    for (const char* name : {"chon.wav", "votay.wav", "NhacNen.mid"})
        if (!fs::exists(projectSound(name)))
            GTEST_SKIP() << "no " << name << " in the project";
    const Heard& h = heard();
    const std::vector<float> clickSamples = wavLeft(projectSound("chon.wav"));
    const std::vector<float> applauseSamples = wavLeft(projectSound("votay.wav"));
    const Level click = soundingLevel(clickSamples, 0, static_cast<long long>(clickSamples.size()));
    const Level applause = soundingLevel(applauseSamples, 0, static_cast<long long>(applauseSamples.size()));
    const double clickStrike = loudestStretch(clickSamples, 0.05);
    const Level music = soundingLevel(h.left, h.at("music"), h.endOfFile());
    ASSERT_GT(click.rms, -40);
    ASSERT_GT(applause.rms, -40);
    EXPECT_GT(double(h.at("ended") - h.at("music")) / kRate, 180) << "a board often takes longer";
    const std::string levels = "music " + std::to_string(music.rms) + " dBFS, click " +
                               std::to_string(clickStrike) + " over 50 ms, applause " +
                               std::to_string(applause.rms);
    EXPECT_LE(music.rms, clickStrike - 10) << levels;
    EXPECT_LE(music.rms, applause.rms - 10) << levels;
    EXPECT_GE(music.rms, clickStrike - 16) << levels;
    EXPECT_LE(music.peak, std::min(click.peak, applause.peak) - 6);
}

// A few people clapping flicker: between claps the level falls far under its average.
TEST_F(PlayerOutput, ApplauseIsACrowdWithoutGaps)
{
    if (!fs::exists(projectSound("votay.wav")))
        GTEST_SKIP() << "no votay.wav in the project";
    const Heard& h = heard();
    const Level whole = soundingLevel(h.left, h.at("play"), h.endOfFile());
    EXPECT_NEAR(whole.peak, -3, 0.2) << "like the other cues";
    ASSERT_FALSE(h.spans.empty());
    const double seconds = double(h.spans.back().end - h.spans.front().begin) / kRate;
    EXPECT_GT(seconds, 1.7);
    EXPECT_LT(seconds, 2.4);

    // Power in 20 ms windows, and its average over the 200 ms around each.
    const long long window = frames(0.02), begin = h.spans.front().begin;
    std::vector<double> power;
    for (long long i = begin; i + window <= h.spans.back().end; i += window)
        power.push_back(std::pow(rms(h.left, i, i + window), 2));
    std::vector<double> around(power.size());
    for (size_t i = 0; i < power.size(); ++i) {
        const size_t from = i < 5 ? 0 : i - 5, to = std::min(power.size(), i + 5);
        around[i] =
            std::accumulate(power.begin() + long(from), power.begin() + long(to), 0.0) / double(to - from);
    }
    const double top = *std::max_element(around.begin(), around.end());
    int body = 0;
    double deepest = 0, at = 0;
    for (size_t i = 0; i < power.size(); ++i) {
        if (around[i] < top / 4)  // outside the body: the swell and the fade
            continue;
        ++body;
        const double dip = 10 * std::log10(power[i] / around[i]);
        if (dip < deepest)
            deepest = dip, at = double(i) * 0.02;
    }
    EXPECT_GT(deepest, -6) << "dB under the level around it, at " << at << " s";
    EXPECT_GT(body * 0.02, 1.0) << "seconds of full applause";
}

TEST_F(PlayerOutput, SecondTuneTakesOverTheStream)
{
    const Heard& h = heard();
    EXPECT_EQ(h.note("firstPlaying"), 0);
    EXPECT_EQ(h.note("secondPlaying"), 1);
    EXPECT_EQ(h.note("soundPlaying"), 1) << "a sound cue is not the music stream";
    EXPECT_EQ(h.note("secondPlayingAfterFirstStops"), 1);
}

TEST_F(PlayerOutput, MissingAndGarbageFilesWarnOncePerSelect)
{
    const Heard& h = heard();
    EXPECT_EQ(h.note("anyPlaying"), 0);
    ASSERT_EQ(h.spans.size(), 1u) << "only the good file after them sounds";
    EXPECT_NEAR(h.spans[0].seconds(), kToneSeconds, 0.01);
    const std::vector<std::pair<std::string, int>> warnings{
        // Selecting the same missing file again changes nothing, so it is not reported again.
        {"missing.wav", 1}, {"missing-too.wav", 1}, {"garbage.wav", 1}, {"garbage.mid", 1}, {"fifo.wav", 1},
        {"fifo.mid", 1},    {"socket.wav", 1},      {"device.wav", 1},  {"folder.wav", 1},  {"tone.wav", 0}};
    for (const auto& [file, count] : warnings)
        EXPECT_EQ(h.errorLinesNaming(file), count) << file;
    EXPECT_EQ(h.errorLinesNaming("not a regular file"), 5) << h.allErrors();
}

TEST_F(PlayerOutput, CuesAskedBeforeTheDeviceOpensSoundOnceWhenItOpens)
{
    const Heard& h = heard();
    EXPECT_EQ(askedLate.count("CuesAskedBeforeTheDeviceOpensSoundOnceWhenItOpens"), 0u)
        << "the calls waited for the device";
    EXPECT_EQ(h.note("deviceOpenWhenAsked"), 0);
    EXPECT_EQ(h.note("waitingIsPlaying"), 1);
    EXPECT_EQ(h.note("cancelledIsPlaying"), 0);
    EXPECT_EQ(h.note("playingAfterEnd"), 0);
    ASSERT_EQ(h.spans.size(), 1u) << "asked twice, heard once";
    EXPECT_LT(h.spans[0].begin, frames(0.1)) << "as the device opened";
    EXPECT_NEAR(h.spans[0].seconds(), kToneSeconds, 0.01);
    const Span& s = h.spans[0];
    EXPECT_NEAR(amplitudeAt(h.left, s.begin, s.end, 440), 0.5, 0.05);
    // The stopped and the reselected player's files are never heard.
    EXPECT_LT(amplitudeAt(h.left, s.begin, s.end, 1000), 0.02);
    EXPECT_LT(amplitudeAt(h.left, s.begin, s.begin + frames(0.1), 880), 0.02);
}

TEST_F(PlayerOutput, CuesAskedBeforeTheDeviceOpensAtAPaceSoundAtThatPace)
{
    const Heard& h = heard();
    EXPECT_EQ(askedLate.count("CuesAskedBeforeTheDeviceOpensAtAPaceSoundAtThatPace"), 0u)
        << "the calls waited for the device";
    const std::vector<long long> onsets = onsetsAt1kHz(h.left);
    ASSERT_EQ(onsets.size(), 2u) << "asked twice, heard twice";
    EXPECT_NEAR(double(onsets[1] - onsets[0]) / kRate, 0.13, kSlack);
}

TEST(SoundFile, OnlyARegularFileIsOpenedAndNothingWaits)
{
    tucngu::test::TempDir dir;
    writeFixtures(dir.path());
    const std::vector<std::pair<std::string, std::string>> cases{
        {"tone.wav", ""},
        {"note.MID", ""},
        {"missing.wav", "no such file"},
        {"garbage.mid", "not a standard MIDI file"},
        {"garbage.wav", ""},  // the mixer's to judge
        {"fifo.wav", "not a regular file"},
        {"fifo.mid", "not a regular file"},
        {"socket.wav", "not a regular file"},
        {"device.wav", "not a regular file"},
        {"folder.wav", "not a regular file"},
    };
    for (const auto& [name, problem] : cases) {
        std::string why;
        std::FILE* stream = tucngu::openSoundFile(dir / name, why);
        EXPECT_EQ(stream != nullptr, problem.empty()) << name;
        EXPECT_EQ(why, problem) << name;
        if (stream) {
            char magic[4] = {};
            EXPECT_EQ(std::fread(magic, 1, 4, stream), 4u) << name << ": read from the start";
            EXPECT_TRUE(std::string(magic, 4) == "RIFF" || std::string(magic, 4) == "MThd" ||
                        std::string(magic, 4) == "this")
                << name;
            std::fclose(stream);
        }
    }
}

TEST_F(PlayerOutput, ExitWhileSoundingIsClean)
{
    const Heard& h = heard();
    ASSERT_FALSE(h.spans.empty());
    EXPECT_GE(h.spans.back().end, h.endOfFile() - frames(kSlack)) << "it sounded until the device closed";
}

// SDL's own handlers would keep the program running after these signals.
// The music's own soundfont, cut from the system's, holds only what the music plays: with it the
// music sounds sample for sample as with the whole soundfont.
TEST(TuneSoundfont, TheMusicSoundsExactlyAsWithTheWholeSoundfont)
{
    const fs::path app = TUCNGU_APP_DIR;
    if (!fs::exists(app / "sound/NhacNen.sf2"))
        GTEST_SKIP() << "the build cut no soundfont for the music";
    tucngu::test::TempDir own, whole;
    for (const fs::path& dir : {own.path(), whole.path()})
        fs::copy_file(app / "sound/NhacNen.mid", dir / "tune.mid");
    fs::copy_file(app / "sound/NhacNen.sf2", own.path() / "tune.sf2");
    // Both at once: each renders minutes of music.
    std::unique_ptr<QProcess> children[2];
    for (int i : {0, 1})
        children[i] =
            startChild("tuneToItsEnd", i ? whole.path() : own.path(), {{"SDL_DISKAUDIODELAY", "0"}});
    std::string heard[2];
    for (int i : {0, 1}) {
        const fs::path& dir = i ? whole.path() : own.path();
        ASSERT_TRUE(children[i]->waitForFinished(60000));
        EXPECT_EQ(children[i]->exitCode(), 0);
        std::ifstream in(dir / "tuneToItsEnd.raw", std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The silence before and after depends on when the device started.
        const std::size_t first = bytes.find_first_not_of('\0'), last = bytes.find_last_not_of('\0');
        ASSERT_NE(first, std::string::npos) << dir;
        heard[i] = bytes.substr(first - first % 4, last + 1 - (first - first % 4));
    }
    EXPECT_GT(heard[1].size(), 10u * kRate * 4) << "the music lasts seconds";
    EXPECT_TRUE(heard[0] == heard[1]) << heard[0].size() << " bytes against " << heard[1].size();
}

TEST(PlayerProcess, TermAndInterruptEndTheProgram)
{
    tucngu::test::TempDir dir;
    writeFixtures(dir.path());
    for (int signal : {SIGTERM, SIGINT}) {
        const std::unique_ptr<QProcess> child = startChild("waitForSignal", dir.path());
        ASSERT_TRUE(child->waitForReadyRead(20000)) << signal;
        ::kill(pid_t(child->processId()), signal);
        EXPECT_TRUE(child->waitForFinished(5000)) << signal;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << signal;
        if (child->state() != QProcess::NotRunning)
            child->kill(), child->waitForFinished();
    }
}

// The device may hang while opening (here its file is a FIFO nobody reads): the program's end
// waits a little for it, then ends all the same.
TEST(PlayerProcess, ExitWhileTheDeviceOpensDoesNotHang)
{
    tucngu::test::TempDir dir;
    writeFixtures(dir.path());
    const fs::path fifo = dir / "device.fifo";
    mkfifo(fifo.c_str(), 0600);
    const std::unique_ptr<QProcess> child =
        startChild("exitWhileTheDeviceOpens", dir.path(), {{"SDL_DISKAUDIOFILE", fifo.c_str()}});
    const bool ended = child->waitForFinished(20000);
    EXPECT_TRUE(ended);
    if (!ended)
        child->kill(), child->waitForFinished();
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_TRUE(child->readAllStandardOutput().contains("asked 1"));
}

TEST(PlayerProcess, NoDeviceRunsSilentlyWithOneNotice)
{
    tucngu::test::TempDir dir;
    writeFixtures(dir.path());
    // ALSA asked for a device it lacks would print errors of its own besides the notice.
    const std::vector<std::vector<std::pair<const char*, const char*>>> devices{
        {{"SDL_AUDIODRIVER", "nonexistent"}},
        {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "tucngu-no-such-device"}},
    };
    for (const auto& device : devices) {
        const std::unique_ptr<QProcess> child = startChild("noDevice", dir.path(), device);
        const Heard h = collect(*child, dir.path() / "noDevice.raw", "");
        const std::string driver = device[0].second;
        EXPECT_TRUE(h.exitedNormally) << driver;
        EXPECT_EQ(h.exitCode, 0) << driver;
        EXPECT_EQ(h.note("silent"), 1) << driver;
        EXPECT_EQ(h.note("anyPlaying"), 0) << driver;
        EXPECT_EQ(h.note("laterPlaying"), 0) << driver;
        EXPECT_EQ(h.errorLinesNaming("no sound device"), 1) << driver;
        EXPECT_EQ(h.errorLines.size(), 1u) << driver << " printed more:\n" << h.allErrors();
    }
}

// ---- The players in a program that loads the library at run time ----------------------------

struct ProbeRun {
    QProcess process;
    std::string out;
    std::vector<std::string> errorLines;
};

void startProbe(ProbeRun& run, const char* scenario, const fs::path& file,
                const std::vector<std::pair<QString, QString>>& extraEnv)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "dummy");
    for (const auto& [name, value] : extraEnv)
        env.insert(name, value);
    run.process.setProcessEnvironment(env);
    run.process.start(TUCNGU_SOUND_PROBE, {scenario, QString::fromStdString(file.string())});
}

void finishProbe(ProbeRun& run)
{
    if (!run.process.waitForFinished(30000))
        run.process.kill(), run.process.waitForFinished();
    run.out = run.process.readAllStandardOutput().toStdString();
    std::istringstream err(run.process.readAllStandardError().toStdString());
    for (std::string line; std::getline(err, line);)
        run.errorLines.push_back(line);
}

// Lets the slow library finish loading, once its loading waits at the gate.
void openLibraryGate(const fs::path& gate)
{
    for (int i = 0; i < 2000; ++i) {
        const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "x", 1), 1);
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the library never waited at the gate";
}

// The library is loaded on the sound thread: while it loads (here it cannot finish until the
// caller has noted that every call returned) the calls return at once and a play waits; when
// it turns out useless, the program goes on silent with one notice.
TEST(LibraryLoading, TheCallerNeverWaitsAndAMissingLibraryLeavesItSilent)
{
    tucngu::test::TempDir dir;
    writeFixtures(dir.path());
    const fs::path broken = dir / "broken";
    fs::create_directory(broken);
    std::ofstream(broken / "libSDL2_mixer-2.0.so.0") << "not a library";
    const fs::path gate = dir / "library.gate";
    mkfifo(gate.c_str(), 0600);
    struct Case {
        const char* name;
        QString libraryDir;
        bool slow;
    };
    for (const Case& c : {Case{"slow and useless", TUCNGU_SLOW_LIBRARY_DIR, true},
                          Case{"broken", QString::fromStdString(broken.string()), false}}) {
        ProbeRun run;
        startProbe(run, "askWhileLoading", dir / "tone.wav",
                   {{"LD_LIBRARY_PATH", c.libraryDir},
                    {"TUCNGU_TEST_LIBRARY_GATE", QString::fromStdString(gate.string())}});
        if (c.slow) {
            EXPECT_TRUE(waitForNote(run.process, "asked", 20000))
                << c.name << ": the calls waited for the library";
            openLibraryGate(gate);
        }
        finishProbe(run);
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(run.process.exitCode(), 0) << c.name;
        std::map<std::string, long long> notes;
        std::istringstream out(run.out);
        for (std::string name; out >> name;)
            out >> notes[name];
        if (c.slow) {
            EXPECT_EQ(notes["openingAfterCalls"], 1) << c.name;
            EXPECT_EQ(notes["playingWhileOpening"], 1) << c.name << ": the play waits for the device";
        }
        EXPECT_EQ(notes["silent"], 1) << c.name;
        EXPECT_EQ(notes["playingAfter"], 0) << c.name << ": the waiting play is dropped";
        EXPECT_EQ(notes["laterPlaying"], 0) << c.name;
        ASSERT_EQ(run.errorLines.size(), 1u) << c.name;
        EXPECT_NE(run.errorLines[0].find("no sound library"), std::string::npos) << run.errorLines[0];
    }
}

// The program may end while the sound thread is loading the library, opening the device or
// decoding: it ends cleanly at any of those moments.
TEST(LibraryLoading, EndingAtOnceIsClean)
{
    tucngu::test::TempDir dir;
    writeFixtures(dir.path());
    for (int i = 0; i < 5; ++i) {
        ProbeRun run;
        startProbe(run, "exitAtOnce", dir / "tone.wav", {});
        finishProbe(run);
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit) << i;
        EXPECT_EQ(run.process.exitCode(), 0) << i;
        EXPECT_TRUE(run.errorLines.empty()) << run.errorLines.front();
    }
}

}  // namespace
