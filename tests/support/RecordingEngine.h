#pragma once
// The headless engine with a memory of what the game asked of it: every quad
// of the last drawn frame (as requested, before the backend drops any) and
// every sound call in order. Sound is simulated, not mixed: a channel plays
// until it is stopped or the test ends it, so voices and music follow the
// virtual clock. Install it before the start-up (or before a test starts
// the engine) with Install(); CreateGameEngine then hands it out.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"

class RecordingEngine : public HeadlessEngine {
 public:
  struct Quad {
    TextureHandle texture = 0;
    float x = 0, y = 0, w = 0, h = 0;  // bounding box in screen pixels
    std::uint32_t color = 0;           // of the top-left corner
    float tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
    std::uint8_t Alpha() const { return static_cast<std::uint8_t>(color >> 24); }
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };

  enum class Call { Load, Free, Play, Stop, Pause, Resume, Volume, Slide };
  struct SoundCall {
    Call call = Call::Load;
    StreamHandle stream = 0;
    ChannelHandle channel = 0;
    bool loop = false;
    int volume = 0;
    float seconds = 0;
  };

  // A new recording engine, made the shared headless engine (it must be
  // the only engine). Release it as any engine (the framework does).
  static RecordingEngine* Install() {
    auto* engine = new RecordingEngine();
    if (!AdoptGameEngine(engine, EngineBackend::Headless)) {
      engine->Release();
      return nullptr;
    }
    return engine;
  }

  // --- drawing ---
  // The quads of the last frame that ended, in drawing order.
  const std::vector<Quad>& Quads() const { return lastFrame_; }
  // The quads of the last frame drawn with this texture.
  std::vector<Quad> QuadsOf(TextureHandle texture) const {
    std::vector<Quad> found;
    for (const Quad& q : lastFrame_)
      if (q.texture == texture) found.push_back(q);
    return found;
  }
  int FramesDrawn() const { return framesDrawn_; }
  // While off, quads are recorded but not handed to the software renderer
  // (nor the frame cleared): a long run keeps every frame's drawing calls
  // and pays for pixels only on the frames it chooses. On by default.
  void SetRasterise(bool on) { rasterise_ = on; }

  // --- sound ---
  const std::vector<SoundCall>& SoundCalls() const { return calls_; }
  void ClearSoundCalls() { calls_.clear(); }
  // How often the stream was started since the last ClearSoundCalls.
  int PlayCount(StreamHandle stream) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const SoundCall& c) {
      return c.call == Call::Play && c.stream == stream;
    }));
  }
  // The stream is loaded and its newest channel plays.
  bool StreamPlaying(StreamHandle stream) const {
    for (const auto& [channel, state] : channels_)
      if (state.stream == stream && state.playing) return true;
    return false;
  }
  // Every stream with a playing channel.
  std::vector<StreamHandle> PlayingStreams() const {
    std::vector<StreamHandle> found;
    for (const auto& [channel, state] : channels_)
      if (state.playing) found.push_back(state.stream);
    return found;
  }
  // The bytes of every stream with a playing channel: which sounds are
  // heard, by their content.
  std::vector<std::string> PlayingSounds() const {
    std::vector<std::string> found;
    for (StreamHandle stream : PlayingStreams()) found.push_back(StreamBytes(stream));
    return found;
  }
  // How many streams were started since the last ClearSoundCalls.
  int Plays() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [](const SoundCall& c) { return c.call == Call::Play; }));
  }
  // The calls of one kind since the last ClearSoundCalls.
  std::vector<SoundCall> CallsOf(Call kind) const {
    std::vector<SoundCall> found;
    for (const SoundCall& c : calls_)
      if (c.call == kind) found.push_back(c);
    return found;
  }
  // The channel's (or the stream's) sound comes to its end now.
  void EndChannel(ChannelHandle channel) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) it->second.playing = false;
  }
  void EndStream(StreamHandle stream) {
    for (auto& [channel, state] : channels_)
      if (state.stream == stream) state.playing = false;
  }
  // The volume a channel was last given (0..100), -1 for an unknown one.
  int ChannelVolume(ChannelHandle channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? -1 : it->second.volume;
  }
  bool ChannelPaused(ChannelHandle channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.paused;
  }
  // Bytes a stream was loaded from (empty for an unknown one).
  std::string StreamBytes(StreamHandle stream) const {
    auto it = streams_.find(stream);
    return it == streams_.end() ? std::string() : it->second;
  }
  void SetSilent(bool silent) { silent_ = silent; }

  // --- the engine's side ---
  bool Gfx_BeginScene(TextureHandle target = 0) override {
    frame_.clear();
    return HeadlessEngine::Gfx_BeginScene(target);
  }
  void Gfx_RenderQuad(const GfxQuad& quad) override {
    Quad q;
    q.texture = quad.texture;
    float x0 = quad.v[0].x, y0 = quad.v[0].y, x1 = x0, y1 = y0;
    for (const GfxVertex& v : quad.v) {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
    }
    q.x = x0;
    q.y = y0;
    q.w = x1 - x0;
    q.h = y1 - y0;
    q.color = quad.v[0].color;
    q.tx0 = quad.v[0].tx;
    q.ty0 = quad.v[0].ty;
    q.tx1 = quad.v[2].tx;
    q.ty1 = quad.v[2].ty;
    frame_.push_back(q);
    if (rasterise_) HeadlessEngine::Gfx_RenderQuad(quad);
  }
  void Gfx_Clear(std::uint32_t color) override {
    if (rasterise_) HeadlessEngine::Gfx_Clear(color);
  }
  void Gfx_EndScene() override {
    lastFrame_.swap(frame_);
    frame_.clear();
    ++framesDrawn_;
    HeadlessEngine::Gfx_EndScene();
  }

  bool Sound_IsSilent() override { return silent_; }
  StreamHandle Stream_Load(const void* data, std::uint32_t size) override {
    if (!data || size == 0) return 0;
    const StreamHandle stream = nextHandle_++;
    streams_[stream] = std::string(static_cast<const char*>(data), size);
    calls_.push_back({Call::Load, stream});
    return stream;
  }
  void Stream_Free(StreamHandle stream) override {
    calls_.push_back({Call::Free, stream});
    streams_.erase(stream);
    for (auto& [channel, state] : channels_)
      if (state.stream == stream) state.playing = false;
  }
  ChannelHandle Stream_Play(StreamHandle stream, bool loop, int volume = 100) override {
    if (!streams_.count(stream)) return 0;
    // One channel per stream: playing again retires the old one.
    EndStream(stream);
    const ChannelHandle channel = nextHandle_++;
    channels_[channel] = {stream, !silent_, false, volume};
    calls_.push_back({Call::Play, stream, channel, loop, volume});
    return channel;
  }
  void Channel_SetVolume(ChannelHandle channel, int volume) override {
    calls_.push_back({Call::Volume, StreamOf(channel), channel, false, volume});
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.volume = volume;
  }
  void Channel_Pause(ChannelHandle channel) override {
    calls_.push_back({Call::Pause, StreamOf(channel), channel});
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.paused = true;
  }
  void Channel_Resume(ChannelHandle channel) override {
    calls_.push_back({Call::Resume, StreamOf(channel), channel});
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.paused = false;
  }
  void Channel_Stop(ChannelHandle channel) override {
    calls_.push_back({Call::Stop, StreamOf(channel), channel});
    EndChannel(channel);
  }
  bool Channel_IsPlaying(ChannelHandle channel) override {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.playing && !it->second.paused;
  }
  void Channel_SlideTo(ChannelHandle channel, float seconds, int volume, int pan = -101,
                       float pitch = -1) override {
    (void)pan;
    (void)pitch;
    calls_.push_back({Call::Slide, StreamOf(channel), channel, false, volume, seconds});
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.volume = volume;
  }

 protected:
  ~RecordingEngine() override = default;

 private:
  struct Channel {
    StreamHandle stream = 0;
    bool playing = false;
    bool paused = false;
    int volume = 0;
  };
  StreamHandle StreamOf(ChannelHandle channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0 : it->second.stream;
  }

  std::vector<Quad> frame_, lastFrame_;
  int framesDrawn_ = 0;
  std::vector<SoundCall> calls_;
  std::map<StreamHandle, std::string> streams_;
  std::map<ChannelHandle, Channel> channels_;
  std::uintptr_t nextHandle_ = 0x5000;
  bool silent_ = false;
  bool rasterise_ = true;
};
