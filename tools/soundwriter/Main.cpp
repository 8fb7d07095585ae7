// soundwriter: writes the demo's sounds as 16-bit mono WAV files: a short
// intro and a loop of a few bars of music, and a chime for a positional
// sound effect.
// Usage: soundwriter <output folder>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int SampleRate = 22050;
const double Pi = 3.14159265358979323846;
// One beat at 96 beats a minute.
const double Beat = 60.0 / 96.0;

struct Note {
  double start;     // beats
  double length;    // beats
  int pitch;        // semitones above A 220 Hz
  double loudness;  // 0..1
};

double Frequency(int pitch) { return 220.0 * std::pow(2.0, pitch / 12.0); }

// A soft tone: a sine with two quieter overtones under a plucked envelope.
void AddNote(std::vector<float>& out, const Note& note) {
  const int first = static_cast<int>(note.start * Beat * SampleRate);
  const int count = static_cast<int>(note.length * Beat * SampleRate);
  const double f = Frequency(note.pitch);
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    const double attack = std::fmin(t / 0.01, 1.0);
    const double release = std::fmin(static_cast<double>(count - i) / (0.05 * SampleRate), 1.0);
    const double envelope = attack * release * std::exp(-2.5 * t);
    const double tone = std::sin(2 * Pi * f * t) + 0.3 * std::sin(4 * Pi * f * t) + 0.1 * std::sin(6 * Pi * f * t);
    out[first + i] += static_cast<float>(0.25 * note.loudness * envelope * tone);
  }
}

std::vector<float> Render(const std::vector<Note>& notes, double beats) {
  std::vector<float> out(static_cast<size_t>(beats * Beat * SampleRate), 0.0f);
  for (const Note& note : notes) AddNote(out, note);
  return out;
}

// Bass and arpeggio over one bar of four beats on a chord root.
void AddBar(std::vector<Note>& notes, int bar, int root) {
  const double start = 4.0 * bar;
  notes.push_back({start, 4, root - 12, 0.8});
  const int chord[4] = {0, 7, 12, 16};
  for (int step = 0; step < 8; ++step) notes.push_back({start + 0.5 * step, 0.5, root + chord[step % 4], 0.5});
}

std::vector<float> Intro() {
  std::vector<Note> notes;
  AddBar(notes, 0, 3);
  AddBar(notes, 1, 10);
  return Render(notes, 8);
}

std::vector<float> Loop() {
  std::vector<Note> notes;
  const int roots[4] = {3, 0, 8, 10};
  for (int bar = 0; bar < 4; ++bar) AddBar(notes, bar, roots[bar]);
  return Render(notes, 16);
}

// Two notes and a pause, so that the looped effect chimes every four seconds.
std::vector<float> Chime() { return Render({{0, 1.5, 27, 1.0}, {0.25, 1.25, 34, 0.7}}, 6.4); }

bool Write(const std::string& path, const std::vector<float>& samples) {
  SF_INFO info = {};
  info.samplerate = SampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "soundwriter: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  if (written != static_cast<sf_count_t>(samples.size())) {
    std::fprintf(stderr, "soundwriter: short write to %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundwriter <output folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const bool ok = Write(folder + "Intro.wav", Intro()) && Write(folder + "Loop.wav", Loop()) &&
                  Write(folder + "Chime.wav", Chime());
  return ok ? 0 : 1;
}
