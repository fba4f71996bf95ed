#include "sound/mediaplayer.h"

#include "sound/sdlmixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tucngu {

namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms: hover cues must follow the mouse

enum class Device { Untried, Open, Silent, Closed };

const SdlMixer* sdl = nullptr;  // set while the device is open

// What one player holds in the mixer: its own channel and the decoded file.
struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;

    bool ownsMusic() const;
    void halt();
    void unload();
    void load(const std::filesystem::path& file);
};

// Process-wide mixer bookkeeping. Deliberately never destroyed: players that outlive
// static destruction must still find it (they then see Device::Closed and do nothing).
struct Mixer {
    Device device = Device::Untried;
    std::vector<bool> channelTaken;     // index = mixer channel
    const Voice* musicOwner = nullptr;  // the voice whose file is on the one music stream
    std::vector<Voice*> voices;
};

Mixer& mixer()
{
    static Mixer* const instance = new Mixer;
    return *instance;
}

bool isOpen()
{
    return mixer().device == Device::Open;
}

// Hundredths of a dB below full scale to the mixer's 0..128 scale (-600 gives 64).
int mixVolume(int hundredthsDb)
{
    const double gain = std::pow(10.0, hundredthsDb / 2000.0);
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool isMidi(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".mid";
}

bool Voice::ownsMusic() const
{
    return music && mixer().musicOwner == this;
}

void Voice::halt()
{
    if (chunk)
        sdl->HaltChannel(channel);
    if (ownsMusic()) {
        sdl->HaltMusic();
        mixer().musicOwner = nullptr;
    }
}

// The mixer may still be reading the data, so silence comes before freeing.
void Voice::unload()
{
    halt();
    if (chunk)
        sdl->FreeChunk(chunk);
    if (music)
        sdl->FreeMusic(music);
    chunk = nullptr;
    music = nullptr;
}

// Why a file cannot be used, checked before the mixer sees it: the mixer's message for a
// missing file says nothing useful, and the synthesizer accepts any bytes at load only to
// complain, without naming the file, when playing.
const char* problemWith(const std::filesystem::path& file)
{
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return "no such file";
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return "cannot be read";
    char magic[4] = {};
    in.read(magic, sizeof magic);
    if (isMidi(file) && std::string_view(magic, sizeof magic) != "MThd")
        return "not a standard MIDI file";
    return nullptr;
}

void Voice::load(const std::filesystem::path& file)
{
    const std::string name = file.string();
    const char* why = problemWith(file);
    if (!why) {
        if (isMidi(file))
            music = sdl->LoadMUS(name.c_str());
        else
            chunk = sdl->LoadWAV_RW(sdl->RWFromFile(name.c_str(), "rb"), 1);
        if (!chunk && !music)
            why = sdl->GetError();
    }
    if (why)
        std::fprintf(stderr, "tucngu: cannot load sound file \"%s\" (%s); it stays silent\n", name.c_str(),
                     why);
}

int takeChannel()
{
    Mixer& m = mixer();
    auto free = std::find(m.channelTaken.begin(), m.channelTaken.end(), false);
    const int channel = static_cast<int>(free - m.channelTaken.begin());
    if (free == m.channelTaken.end())
        m.channelTaken.push_back(true);
    else
        *free = true;
    if (channel >= sdl->AllocateChannels(-1))
        sdl->AllocateChannels(channel + 1);
    return channel;
}

void chooseSoundFont()
{
    // This build ignores SDL_SOUNDFONTS unless told explicitly.
    for (const char* font : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        std::error_code ignored;
        if (std::filesystem::exists(font, ignored)) {
            sdl->SetSoundFonts(font);
            return;
        }
    }
}

// Without a sound card the ALSA library prints a screenful of its own errors while SDL tries
// it; the one notice below says all that matters. So ALSA is kept quiet while the device opens.
class QuietAlsa {
public:
    QuietAlsa()
    {
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (library_)
            setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_)
            setHandler_(&ignore);
    }
    ~QuietAlsa()
    {
        if (setHandler_)
            setHandler_(nullptr);  // back to ALSA's own reporting
        if (library_)
            dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

void closeSound()
{
    Mixer& m = mixer();
    if (m.device != Device::Open)
        return;
    for (Voice* voice : m.voices)
        voice->unload();
    sdl->HaltMusic();
    sdl->CloseAudio();
    sdl->Quit();
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    m.device = Device::Closed;
}

}  // namespace

struct MediaPlayer::Impl {
    int volume = 0;
    int playCalls = 0;
    bool selected = false;
    std::filesystem::path file;
    Voice voice;
};

void initSound()
{
    Mixer& m = mixer();
    if (m.device != Device::Untried)
        return;
    m.device = Device::Silent;
    std::string why;
    sdl = loadSdlMixer(why);
    if (!sdl) {
        std::fprintf(stderr, "tucngu: no sound library (%s); running without sound\n", why.c_str());
        return;
    }
    const QuietAlsa quiet;
    // SDL's own handlers would turn SIGTERM and Ctrl-C into events nobody reads.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tucngu: no sound device (%s); running without sound\n", sdl->GetError());
        return;
    }
    chooseSoundFont();
    sdl->Init(MIX_INIT_MID);
    if (sdl->OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "tucngu: no sound device (%s); running without sound\n", sdl->GetError());
        sdl->Quit();
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m.device = Device::Open;
    std::atexit(closeSound);
}

MediaPlayer::MediaPlayer(int volume) : d(std::make_unique<Impl>())
{
    d->volume = volume;
}

MediaPlayer::~MediaPlayer()
{
    if (!isOpen() || d->voice.channel < 0)
        return;
    d->voice.unload();
    Mixer& m = mixer();
    m.channelTaken[d->voice.channel] = false;
    std::erase(m.voices, &d->voice);
}

// A player takes its channel on first use, so that making a window does not wait for the device.
bool MediaPlayer::attach()
{
    initSound();
    if (!isOpen())
        return false;
    if (d->voice.channel < 0) {
        d->voice.channel = takeChannel();
        sdl->Volume(d->voice.channel, mixVolume(d->volume));
        mixer().voices.push_back(&d->voice);
    }
    return true;
}

void MediaPlayer::setFileName(const std::filesystem::path& file)
{
    // Selecting the current file again keeps it, and keeps it sounding.
    if (d->selected && file == d->file && d->voice.channel >= 0)
        return;
    d->file = file;
    d->selected = true;
    if (!attach())
        return;
    d->voice.unload();
    d->voice.load(file);
}

const std::filesystem::path& MediaPlayer::fileName() const
{
    return d->file;
}

void MediaPlayer::play()
{
    ++d->playCalls;
    if (!isOpen() || d->voice.channel < 0)
        return;
    Voice& v = d->voice;
    if (v.chunk) {
        sdl->PlayChannelTimed(v.channel, v.chunk, 0, -1);
    } else if (v.music) {
        // The one stream has one volume: each tune sets its own as it takes over.
        sdl->VolumeMusic(mixVolume(d->volume));
        if (sdl->PlayMusic(v.music, 0) == 0)
            mixer().musicOwner = &v;
    }
}

void MediaPlayer::stop()
{
    if (isOpen() && d->voice.channel >= 0)
        d->voice.halt();
}

int MediaPlayer::playCalls() const
{
    return d->playCalls;
}

bool MediaPlayer::isPlaying() const
{
    if (!isOpen() || d->voice.channel < 0)
        return false;
    const Voice& v = d->voice;
    if (v.chunk)
        return sdl->Playing(v.channel) != 0;
    return v.ownsMusic() && sdl->PlayingMusic() != 0;
}

}  // namespace tucngu
