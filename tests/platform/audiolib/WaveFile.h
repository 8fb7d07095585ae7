// Sound fixtures made in code: 16-bit PCM WAV bytes from float frames.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Writes the low byte first: byte i is the value shifted down by 8 * i bits, so 0x1234 in two
// bytes becomes 0x34, 0x12. The count must not exceed four, the width of the value.
inline void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Interleaved frames in -1..1.
inline std::string WaveBytes(const std::vector<float>& samples, int channels, int rate) {
  std::string data;
  for (float sample : samples) {
    // Full scale is 32767 on both sides, so -1 becomes -32767, and 0.5 gives 16383.5, which rounds
    // away from zero to 16384.
    int value = static_cast<int>(std::lround(sample * 32767.0f));
    PutLittleEndian(data, static_cast<uint16_t>(static_cast<int16_t>(value)), 2);
  }
  std::string out = "RIFF";
  // The RIFF size leaves out its own eight-byte header: 4 bytes of WAVE, 24 of format chunk and 8
  // of data header make the 36.
  PutLittleEndian(out, static_cast<uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, channels, 2);
  PutLittleEndian(out, rate, 4);
  PutLittleEndian(out, rate * channels * 2, 4);
  PutLittleEndian(out, channels * 2, 2);
  PutLittleEndian(out, 16, 2);
  out += "data";
  PutLittleEndian(out, static_cast<uint32_t>(data.size()), 4);
  return out + data;
}

// A constant level: every frame reads back as exactly that value.
inline std::string ConstantWave(float level, int frames, int channels = 1, int rate = 44100) {
  return WaveBytes(std::vector<float>(static_cast<size_t>(frames) * channels, level), channels, rate);
}

inline std::string SineWave(float amplitude, float hertz, int frames, int rate = 44100) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = amplitude * std::sin(6.2831853f * hertz * i / rate);
  return WaveBytes(samples, 1, rate);
}

}  // namespace test
