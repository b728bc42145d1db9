// Writes a tree of tagged audio files for the benchmark of lirenno-cli:
//   make_bench_tree MP3_AUDIO OGG_TEMPLATE DIR FILES
// FILES files in folders of 100, three of every four MP3 and the fourth Ogg
// Vorbis. An MP3 is an ID3v2.3 tag of our own bytes before the audio that
// lame made; an Ogg is the file oggenc made with the comments title "Title
// 000000", artist "Artist 0000", album "Album 0000" and tracknumber "00",
// overwritten in place by values of the same width, its page checksum made
// anew. Same arguments, same tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kPerFolder = 100;

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_bench_tree: cannot read %s\n", path);
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || close(fd) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

struct Values {
  std::string title, artist, album, track;
};

// Titles are unique; artist and album change by folder, the track by file.
Values ValuesOf(int index) {
  const int folder = index / kPerFolder;
  return {"Title " + Digits(index, 6), "Artist " + Digits(folder % 10000, 4), "Album " + Digits(folder % 10000, 4),
          Digits(index % kPerFolder + 1, 2)};
}

std::string SyncSafe(uint32_t size) {
  return {static_cast<char>(size >> 21 & 0x7F), static_cast<char>(size >> 14 & 0x7F),
          static_cast<char>(size >> 7 & 0x7F), static_cast<char>(size & 0x7F)};
}

std::string TextFrame(const char* id, const std::string& text) {
  const uint32_t size = text.size() + 1;  // the encoding byte: ISO-8859-1
  return std::string(id) + static_cast<char>(size >> 24) + static_cast<char>(size >> 16 & 0xFF) +
         static_cast<char>(size >> 8 & 0xFF) + static_cast<char>(size & 0xFF) + std::string(3, '\0') + text;
}

std::string Mp3(const std::string& audio, const Values& v) {
  // Padding after the frames, as taggers leave room to grow.
  const std::string frames = TextFrame("TIT2", v.title) + TextFrame("TPE1", v.artist) + TextFrame("TALB", v.album) +
                             TextFrame("TRCK", v.track) + std::string(256, '\0');
  return std::string("ID3\3\0\0", 6) + SyncSafe(frames.size()) + frames + audio;
}

uint32_t OggCrc(const char* bytes, size_t size) {
  static const auto table = [] {
    static uint32_t t[256];
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = crc << 8 ^ table[(crc >> 24 ^ static_cast<uint8_t>(bytes[i])) & 0xFF];
  return crc;
}

struct OggTemplate {
  std::string bytes;
  size_t title, artist, album, track;  // where each value starts
  size_t page, pageSize;               // the page that holds them
};

size_t FindValue(const std::string& bytes, const std::string& field) {
  const size_t at = bytes.find(field);
  if (at == std::string::npos) {
    std::fprintf(stderr, "make_bench_tree: the Ogg template lacks \"%s\"\n", field.c_str());
    std::exit(2);
  }
  return at + field.find('=') + 1;
}

OggTemplate ReadOggTemplate(const char* path) {
  OggTemplate t{ReadAll(path), 0, 0, 0, 0, 0, 0};
  t.title = FindValue(t.bytes, "title=Title 000000");
  t.artist = FindValue(t.bytes, "artist=Artist 0000");
  t.album = FindValue(t.bytes, "album=Album 0000");
  t.track = FindValue(t.bytes, "tracknumber=00");
  for (size_t page = 0; page + 27 <= t.bytes.size();) {
    const auto segments = static_cast<uint8_t>(t.bytes[page + 26]);
    size_t size = 27 + segments;
    for (int i = 0; i < segments; ++i) size += static_cast<uint8_t>(t.bytes[page + 27 + i]);
    if (t.title < page + size) {
      if (t.track >= page + size) break;
      t.page = page;
      t.pageSize = size;
      return t;
    }
    page += size;
  }
  std::fprintf(stderr, "make_bench_tree: the template's comments are not on one Ogg page\n");
  std::exit(2);
}

std::string Ogg(const OggTemplate& t, const Values& v) {
  std::string bytes = t.bytes;
  bytes.replace(t.title, v.title.size(), v.title);
  bytes.replace(t.artist, v.artist.size(), v.artist);
  bytes.replace(t.album, v.album.size(), v.album);
  bytes.replace(t.track, v.track.size(), v.track);
  std::memset(&bytes[t.page + 22], 0, 4);
  const uint32_t crc = OggCrc(&bytes[t.page], t.pageSize);
  for (int i = 0; i < 4; ++i) bytes[t.page + 22 + i] = static_cast<char>(crc >> 8 * i & 0xFF);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_bench_tree MP3_AUDIO OGG_TEMPLATE DIR FILES\n");
    return 2;
  }
  const std::string audio = ReadAll(argv[1]);
  const OggTemplate ogg = ReadOggTemplate(argv[2]);
  const std::string root = argv[3];
  const int files = std::atoi(argv[4]);
  mkdir(root.c_str(), 0755);
  std::string folder;
  for (int i = 0; i < files; ++i) {
    if (i % kPerFolder == 0) {
      folder = root + "/folder_" + Digits(i / kPerFolder, 4);
      mkdir(folder.c_str(), 0755);
    }
    const Values values = ValuesOf(i);
    if (i % 4 == 3)
      WriteAll(folder + "/file_" + Digits(i, 6) + ".ogg", Ogg(ogg, values));
    else
      WriteAll(folder + "/file_" + Digits(i, 6) + ".mp3", Mp3(audio, values));
  }
  return 0;
}
