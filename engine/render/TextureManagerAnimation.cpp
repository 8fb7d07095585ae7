// .ifl animated textures: their frame lists, the clock that plays them, and
// binding textures (an animation binds its current frame).
#include <cmath>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/render/IflFrameParser.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

// Loads each listed frame from the list's folder. A frame that names another
// list (the list itself included) or whose image is missing keeps its place
// and its duration but binds nothing, so no list recurses and the later
// frames keep their timing; empty lines stay as frames that never show.
// Loaded when at least one frame has an image.
void TextureManager::ReadIflFrames(int index, const std::vector<IflFrame>& listed, bool fromMemory) {
  std::string list = slots[index].name;
  std::string folder = slots[index].folder;
  std::vector<IflFrame> frames;
  bool anyImage = false;
  for (const IflFrame& entry : listed) {
    IflFrame frame = entry;
    const char* frameName = entry.texture.name;
    if (IflFrameParser::IsIflName(frameName)) {
      g_Log.Write("Animated texture %s lists the animated texture %s, which shows nothing", list.c_str(),
                  frameName);
    } else if (frameName[0] != '\0') {
      frame.texture = fromMemory ? Load(frameName, folder.c_str(), true)
                                 : LoadFromFile(frameName, folder.c_str(), true, FormatForName(frameName), 0);
      if (frame.texture.index < 0) LogLoadFailure(E_FAIL, frameName);
      anyImage = anyImage || frame.texture.index >= 0;
    }
    frames.push_back(frame);
  }
  TextureSlot& slot = slots[index];
  slot.frames = frames;
  slot.type = TextureIfl;
  slot.loaded = anyImage;
  if (!anyImage) LogLoadFailure(E_FAIL, list.c_str());
}

void TextureManager::ReadIflFile(int index, const std::string& path) {
  std::string text;
  if (!ReadWholeFile(ResolvePath(path.c_str()), &text)) {
    slots[index].loaded = false;
    slots[index].type = TextureIfl;
    LogLoadFailure(E_FAIL, slots[index].name);
    return;
  }
  ReadIflFrames(index, IflFrameParser::ParsePairs(text.data(), text.size()), false);
}

// The first frame whose running sum of durations exceeds the clock; the
// first frame when no frame lasts at all.
IDirect3DBaseTexture9* TextureManager::CurrentFrameTexture(const TextureSlot& slot) const {
  if (slot.frames.empty()) return nullptr;
  const IflFrame* current = &slot.frames.front();
  float sum = 0.0f;
  for (const IflFrame& frame : slot.frames) {
    sum += frame.duration;
    if (sum > slot.animationTime) {
      current = &frame;
      break;
    }
  }
  int image = current->texture.index;
  if (!IsSlot(image) || !slots[image].loaded || slots[image].type == TextureIfl) return nullptr;
  return slots[image].texture;
}

HRESULT TextureManager::SetTexture(DWORD stage, const TextureHandle& handle) {
  if (stage >= StageCount || !g_RenderDevice.device) return 0;
  if (handle.index == -1) return g_RenderDevice.SetTexture(stage, nullptr);
  if (!IsSlot(handle.index)) return 0;
  const TextureSlot& slot = slots[handle.index];
  if (!slot.loaded) return g_RenderDevice.SetTexture(stage, nullptr);
  if (slot.type == TextureIfl) return g_RenderDevice.SetTexture(stage, CurrentFrameTexture(slot));
  return g_RenderDevice.SetTexture(stage, slot.texture);
}

void TextureManager::Tick(float seconds) {
  for (TextureSlot& slot : slots) {
    if (slot.type != TextureIfl) continue;
    slot.animationTime += seconds;
    float total = 0.0f;
    for (const IflFrame& frame : slot.frames) total += frame.duration;
    // One step, however far the clock ran past the end.
    if (total > 0.0f && slot.animationTime >= total)
      slot.animationTime = std::fmod(slot.animationTime, total);
  }
}

bool TextureManager::IsLoaded(const TextureHandle& handle) const {
  return IsSlot(handle.index) && slots[handle.index].loaded;
}
