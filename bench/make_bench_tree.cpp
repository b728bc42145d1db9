// Writes a tree of tagged audio files for the benchmark of lirenno-cli:
//   make_bench_tree MP3_AUDIO OGG_TEMPLATE M4A_TEMPLATE FLAC_TEMPLATE DIR FILES
// FILES files in folders of 100, a quarter each MP3, Ogg Vorbis, M4A and
// FLAC, each with its own title, artist, album and track:
// - MP3: an ID3v2.3 tag of our own bytes before the audio that lame made.
// - Ogg: the file oggenc made with the comments title "Title 000000", artist
//   "Artist 0000", album "Album 0000" and tracknumber "000", overwritten in
//   place by values of the same width, its page checksum made anew.
// - M4A: the file ffmpeg made (ftyp, free, mdat, moov), with its moov written
//   anew after the mdat: the template's boxes but udta, then a udta of our
//   own (meta, hdlr, ilst with ©nam, ©ART, ©alb and trkn). mdat stays where
//   it was, so the chunk offsets of stco stay right.
// - FLAC: the file flac made, its VORBIS_COMMENT block written anew with
//   our values; the other blocks and the frames as they were.
// Same arguments, same tree. Since every value of a field has the same
// width, every file of a kind has the same layout; it prints, for each kind,
// the byte ranges that hold the tag (and the box headers that lead to it),
// for the floor: one line ".EXT OFFSET+LENGTH...".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPerFolder = 100;

[[noreturn]] void Fail(const char* what, const char* path) {
  std::fprintf(stderr, "make_bench_tree: %s: %s\n", path, what);
  std::exit(2);
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read it", path);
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
          Digits(index % kPerFolder + 1, 3)};
}

// The ranges of a file that a reader of its tag must read, as offset and length.
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

struct File {
  std::string bytes;
  Ranges tag;
};

std::string BigEndian32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
          static_cast<char>(v & 0xFF)};
}

std::string LittleEndian32(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
          static_cast<char>(v >> 24)};
}

uint32_t ReadBigEndian(const std::string& bytes, size_t at, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

uint32_t ReadLittleEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// --- MP3

std::string SyncSafe(uint32_t size) {
  return {static_cast<char>(size >> 21 & 0x7F), static_cast<char>(size >> 14 & 0x7F),
          static_cast<char>(size >> 7 & 0x7F), static_cast<char>(size & 0x7F)};
}

std::string TextFrame(const char* id, const std::string& text) {
  // The encoding byte first: ISO-8859-1.
  return std::string(id) + BigEndian32(text.size() + 1) + std::string(3, '\0') + text;
}

File Mp3(const std::string& audio, const Values& v) {
  const std::string frames = TextFrame("TIT2", v.title) + TextFrame("TPE1", v.artist) + TextFrame("TALB", v.album) +
                             TextFrame("TRCK", v.track);
  // Padding after the frames, as taggers leave room to grow.
  const std::string body = frames + std::string(256, '\0');
  return {std::string("ID3\3\0\0", 6) + SyncSafe(body.size()) + body + audio, {{0, 10 + frames.size()}}};
}

// --- Ogg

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
  size_t commentsEnd;                  // where the comment packet ends
};

size_t FindValue(const std::string& bytes, const std::string& field, const char* path) {
  const size_t at = bytes.find(field);
  if (at == std::string::npos) Fail(("it lacks \"" + field + "\"").c_str(), path);
  return at + field.find('=') + 1;
}

// The end of the comment packet that begins at: its marker, the vendor
// string, the comments and the framing bit.
size_t CommentPacketEnd(const std::string& bytes, size_t at, const char* path) {
  if (bytes.compare(at, 7, "\3vorbis") != 0) Fail("its second page does not begin with the comments", path);
  size_t end = at + 7;
  end += 4 + ReadLittleEndian32(bytes, end);
  const uint32_t count = ReadLittleEndian32(bytes, end);
  end += 4;
  for (uint32_t i = 0; i < count; ++i) end += 4 + ReadLittleEndian32(bytes, end);
  return end + 1;
}

OggTemplate ReadOggTemplate(const char* path) {
  OggTemplate t{ReadAll(path), 0, 0, 0, 0, 0, 0, 0};
  t.title = FindValue(t.bytes, "title=Title 000000", path);
  t.artist = FindValue(t.bytes, "artist=Artist 0000", path);
  t.album = FindValue(t.bytes, "album=Album 0000", path);
  t.track = FindValue(t.bytes, "tracknumber=000", path);
  for (size_t page = 0; page + 27 <= t.bytes.size();) {
    const auto segments = static_cast<uint8_t>(t.bytes[page + 26]);
    size_t size = 27 + segments;
    for (int i = 0; i < segments; ++i) size += static_cast<uint8_t>(t.bytes[page + 27 + i]);
    if (t.title < page + size) {
      t.page = page;
      t.pageSize = size;
      t.commentsEnd = CommentPacketEnd(t.bytes, page + 27 + segments, path);
      if (t.commentsEnd > page + size) break;
      return t;
    }
    page += size;
  }
  Fail("its comments are not on one page", path);
}

File Ogg(const OggTemplate& t, const Values& v) {
  std::string bytes = t.bytes;
  bytes.replace(t.title, v.title.size(), v.title);
  bytes.replace(t.artist, v.artist.size(), v.artist);
  bytes.replace(t.album, v.album.size(), v.album);
  bytes.replace(t.track, v.track.size(), v.track);
  std::memset(&bytes[t.page + 22], 0, 4);
  const uint32_t crc = OggCrc(&bytes[t.page], t.pageSize);
  for (int i = 0; i < 4; ++i) bytes[t.page + 22 + i] = static_cast<char>(crc >> 8 * i & 0xFF);
  return {bytes, {{0, t.commentsEnd}}};
}

// --- M4A

std::string Box(const char* type, const std::string& body) { return BigEndian32(8 + body.size()) + type + body; }

// An item of ilst: one data box of the type indicator's kind, locale 0.
std::string Item(const char* type, uint32_t indicator, const std::string& value) {
  return Box(type, Box("data", BigEndian32(indicator) + BigEndian32(0) + value));
}

struct M4aTemplate {
  std::string head;   // ftyp up to the end of mdat, as ffmpeg wrote it
  std::string boxes;  // the boxes of moov but udta
  size_t mdat;        // where mdat begins
};

M4aTemplate ReadM4aTemplate(const char* path) {
  const std::string bytes = ReadAll(path);
  size_t at = 0, mdat = 0;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = ReadBigEndian(bytes, at, 4);
    if (size < 8 || at + size > bytes.size()) Fail("a box of another size than 32 bits, or cut short", path);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "mdat") mdat = at;
    if (type == "moov") {
      if (mdat == 0 || at + size != bytes.size()) Fail("its moov is not the last box, after mdat", path);
      M4aTemplate t{bytes.substr(0, at), "", mdat};
      for (size_t child = at + 8; child + 8 <= at + size; child += ReadBigEndian(bytes, child, 4))
        if (bytes.compare(child + 4, 4, "udta") != 0) t.boxes += bytes.substr(child, ReadBigEndian(bytes, child, 4));
      return t;
    }
    at += size;
  }
  Fail("it has no moov", path);
}

File M4a(const M4aTemplate& t, const Values& v) {
  const int track = std::atoi(v.track.c_str());
  const std::string number{0, 0, static_cast<char>(track >> 8), static_cast<char>(track & 0xFF), 0, 0, 0, 0};
  // Text items of type 1, UTF-8; the © of their names is the byte 0xA9 (octal 251).
  const std::string ilst = Box("ilst", Item("\251nam", 1, v.title) + Item("\251ART", 1, v.artist) +
                                           Item("\251alb", 1, v.album) + Item("trkn", 0, number));
  // hdlr: version and flags, a zero, the handler "mdir", "appl" and 8 zero
  // bytes reserved, an empty name.
  const std::string hdlr = Box("hdlr", std::string(8, '\0') + "mdirappl" + std::string(9, '\0'));
  const std::string udta = Box("udta", Box("meta", std::string(4, '\0') + hdlr + ilst));
  const size_t udtaAt = t.head.size() + 8 + t.boxes.size();
  // The head holds the top-level box headers up to mdat's.
  return {t.head + Box("moov", t.boxes + udta), {{0, t.mdat + 8}, {udtaAt, udta.size()}}};
}

// --- FLAC

struct FlacTemplate {
  std::string before, after;  // the bytes before and after the VORBIS_COMMENT block
  std::string vendor;
  char header;  // its type, with the flag of the last block
};

FlacTemplate ReadFlacTemplate(const char* path) {
  const std::string bytes = ReadAll(path);
  if (bytes.compare(0, 4, "fLaC") != 0) Fail("not a FLAC file", path);
  for (size_t at = 4; at + 4 <= bytes.size();) {
    const uint32_t length = ReadBigEndian(bytes, at + 1, 3);
    if ((bytes[at] & 0x7F) == 4) {
      const uint32_t vendor = ReadLittleEndian32(bytes, at + 4);
      return {bytes.substr(0, at), bytes.substr(at + 4 + length), bytes.substr(at + 8, vendor), bytes[at]};
    }
    if (bytes[at] & 0x80) break;
    at += 4 + length;
  }
  Fail("it has no VORBIS_COMMENT block", path);
}

std::string Comment(const std::string& text) { return LittleEndian32(text.size()) + text; }

File Flac(const FlacTemplate& t, const Values& v) {
  const std::string body = Comment(t.vendor) + LittleEndian32(4) + Comment("TITLE=" + v.title) +
                           Comment("ARTIST=" + v.artist) + Comment("ALBUM=" + v.album) +
                           Comment("TRACKNUMBER=" + v.track);
  const std::string block = t.header + BigEndian32(body.size()).substr(1) + body;
  return {t.before + block + t.after, {{0, t.before.size() + block.size()}}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: make_bench_tree MP3_AUDIO OGG_TEMPLATE M4A_TEMPLATE FLAC_TEMPLATE DIR FILES\n");
    return 2;
  }
  const std::string audio = ReadAll(argv[1]);
  const OggTemplate ogg = ReadOggTemplate(argv[2]);
  const M4aTemplate m4a = ReadM4aTemplate(argv[3]);
  const FlacTemplate flac = ReadFlacTemplate(argv[4]);
  const std::string root = argv[5];
  const int files = std::atoi(argv[6]);
  const char* kExtensions[] = {".mp3", ".ogg", ".m4a", ".flac"};
  std::map<std::string, Ranges> layouts;
  mkdir(root.c_str(), 0755);
  std::string folder;
  for (int i = 0; i < files; ++i) {
    if (i % kPerFolder == 0) {
      folder = root + "/folder_" + Digits(i / kPerFolder, 4);
      mkdir(folder.c_str(), 0755);
    }
    const Values values = ValuesOf(i);
    const File file = i % 4 == 0   ? Mp3(audio, values)
                      : i % 4 == 1 ? Ogg(ogg, values)
                      : i % 4 == 2 ? M4a(m4a, values)
                                   : Flac(flac, values);
    const std::string extension = kExtensions[i % 4];
    const auto [layout, first] = layouts.emplace(extension, file.tag);
    if (!first && layout->second != file.tag) Fail("the tags of two files lie in other places", extension.c_str());
    WriteAll(folder + "/file_" + Digits(i, 6) + extension, file.bytes);
  }
  for (const auto& [extension, ranges] : layouts) {
    std::printf("%s", extension.c_str());
    for (const auto& [offset, length] : ranges) std::printf(" %zu+%zu", offset, length);
    std::printf("\n");
  }
  return 0;
}
