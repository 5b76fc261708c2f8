// Synthesises the alert sounds delivered in assets/sounds/ (short bell-like
// chimes: sums of decaying partials) and encodes them to MP3 with
// GStreamer's LAME encoder. Build and run from the repository root:
//   g++ -std=c++20 scripts/make_alert_sounds.cpp $(pkg-config --cflags --libs gstreamer-1.0 \
//       gstreamer-app-1.0) -o /tmp/sounds
//   /tmp/sounds assets/sounds
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Samples per second, used both for rendering and for the caps given to GStreamer; if the two
// differed, pitch and length would shift.
constexpr int kRate = 22050;

struct Note {
  double start;      // seconds
  double frequency;  // Hz
  double decay;      // seconds to fall to 1/e
  double gain;
};

// Sums the notes in doubles and scales only the finished mix to 16 bits, so overlapping notes
// can't overflow on the way. A note rings until the buffer ends, and one that starts past the end
// adds nothing.
std::vector<std::int16_t> render(const std::vector<Note>& notes, double seconds) {
  std::vector<double> mix(static_cast<std::size_t>(seconds * kRate), 0.0);
  for (const Note& note : notes) {
    const auto first = static_cast<std::size_t>(note.start * kRate);
    for (std::size_t i = first; i < mix.size(); ++i) {
      const double t = static_cast<double>(i - first) / kRate;
      // A linear rise over 4 ms, about 88 samples, lets each note start from silence without a
      // click.
      const double attack = std::min(1.0, t / 0.004);
      const double envelope = attack * std::exp(-t / note.decay) * note.gain;
      // A bell: the fundamental with two inharmonic partials.
      mix[i] += envelope * (std::sin(2 * M_PI * note.frequency * t) +
                            0.35 * std::sin(2 * M_PI * note.frequency * 2.76 * t) +
                            0.15 * std::sin(2 * M_PI * note.frequency * 5.40 * t));
    }
  }
  // Starting just above zero keeps the division below defined when the mix is silent.
  double peak = 1e-9;
  for (double v : mix) {
    peak = std::max(peak, std::abs(v));
  }
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Fades the last 400 samples, about 18 ms, so the cut is not heard. In a buffer of 35280
    // samples, sample 35080 gets 200 / 400 = 0.5. Adding 400 to i, not subtracting it from the
    // unsigned size, avoids a wrap on short buffers.
    const double fade = i + 400 > mix.size() ? (mix.size() - i) / 400.0 : 1.0;
    // The loudest sample lands at no more than 0.8 of full scale, 26213.
    pcm[i] = static_cast<std::int16_t>(mix[i] / peak * 0.8 * fade * 32767);
  }
  return pcm;
}

// Feeds the samples from memory through the encoder into the file and blocks until the pipeline
// finishes, fails or ten seconds pass. Only end of stream counts as success.
bool encode(const std::vector<std::int16_t>& pcm, const std::string& file) {
  const std::string description =
      "appsrc name=src format=time ! audioconvert ! audioresample ! "
      "lamemp3enc target=bitrate bitrate=64 cbr=true ! id3v2mux ! filesink location=\"" +
      file + "\"";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (pipeline == nullptr) {
    std::fprintf(stderr, "%s\n", error ? error->message : "pipeline");
    return false;
  }
  GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
  GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate",
                                      G_TYPE_INT, kRate, "channels", G_TYPE_INT, 1, "layout",
                                      G_TYPE_STRING, "interleaved", nullptr);
  // The buffer holds bare bytes, so the source must learn their format before any are pushed.
  gst_app_src_set_caps(GST_APP_SRC(src), caps);
  gst_caps_unref(caps);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  const gsize bytes = pcm.size() * sizeof(std::int16_t);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
  gst_buffer_fill(buffer, 0, pcm.data(), bytes);
  GST_BUFFER_PTS(buffer) = 0;
  // In nanoseconds: 35280 samples at 22050 per second give 1600000000, or 1.6 s.
  GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(pcm.size(), GST_SECOND, kRate);
  // The push takes ownership of the buffer, so it is not released here.
  gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
  // Without this the pipeline would keep waiting for more data and the wait below would time out.
  gst_app_src_end_of_stream(GST_APP_SRC(src));
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message != nullptr) {
    gst_message_unref(message);
  }
  gst_object_unref(bus);
  // The pipeline has to be stopped before its last reference is dropped.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(src);
  gst_object_unref(pipeline);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  gst_init(&argc, &argv);
  const std::string dir = argc > 1 ? argv[1] : "assets/sounds";
  struct Sound {
    const char* file;
    std::vector<Note> notes;
    double seconds;
  };
  const std::vector<Sound> sounds{
      // Two rising tones, repeated once: the default order alert.
      {"corvel-classic.mp3",
       {{0.00, 784, 0.22, 1.0},
        {0.18, 1047, 0.30, 1.0},
        {0.55, 784, 0.22, 0.9},
        {0.73, 1047, 0.40, 0.9}},
       1.6},
      // One clear high bell: the inbox's default.
      {"cristal.mp3", {{0.00, 1568, 0.35, 1.0}, {0.02, 2093, 0.25, 0.4}}, 1.2},
      // Three quick dings.
      {"campainha.mp3",
       {{0.00, 1319, 0.12, 1.0}, {0.16, 1319, 0.12, 1.0}, {0.32, 1319, 0.30, 1.0}},
       1.1},
      // A soft falling pair.
      {"suave.mp3", {{0.00, 659, 0.35, 1.0}, {0.25, 523, 0.45, 0.9}}, 1.4},
  };
  for (const Sound& sound : sounds) {
    const std::string file = dir + "/" + sound.file;
    // The first failure ends the run with status 1; files finished before it stay on disk.
    if (!encode(render(sound.notes, sound.seconds), file)) {
      std::fprintf(stderr, "failed: %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
