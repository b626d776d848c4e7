// Music from web addresses through the real media player, heard at the sink of a private sound server:
// addresses that loop and addresses that give no sound, servers that send a file in parts or only whole,
// late, slowly or without end.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/web_sound.h"
#include "platform/files.h"
#include "platform/real_desktop.h"
#include "support/media_files.h"
#include "support/page_server.h"
#include "support/real_sound.h"

namespace {

namespace fs = std::filesystem;
using real_sound::between;
using real_sound::ErrorOutput;
using real_sound::kLongestCallMs;
using real_sound::Looping;
using real_sound::RealSound;
using real_sound::residentBytes;
using real_sound::timesNamed;
using real_sound::waitMs;
using real_sound::waitUntil;

QByteArray bytesOf(const std::string& b) {
  return QByteArray(b.data(), qsizetype(b.size()));
}

QByteArray fileBytes(const fs::path& file) {
  return bytesOf(platform::readFileBytes(file.string()).value_or(""));
}

// An MP4 film (a tone and a small moving picture) with its index at its end, as it is written, and an
// atom that holds nothing but `padding` bytes put before the index: a film as large as wished, whose
// sound lies at its start and whose index lies at its end.
QByteArray filmWithItsIndexAtItsEnd(const fs::path& folder, double seconds, qint64 padding) {
  const fs::path film = folder / "film.mp4";
  if (!testing_support::WriteMedia(film.string(), {.seconds = seconds}, {.video = true})) return {};
  const QByteArray bytes = fileBytes(film);
  qsizetype index = 0;
  while (index + 8 <= bytes.size() && bytes.mid(index + 4, 4) != "moov") {
    const quint32 size = qFromBigEndian<quint32>(bytes.constData() + index);
    if (size < 8) return {};
    index += size;
  }
  if (index + 8 > bytes.size()) return {};
  QByteArray nothing(qsizetype(padding), '\0');
  qToBigEndian<quint32>(quint32(padding), nothing.data());
  nothing.replace(4, 4, "free");
  return bytes.left(index) + nothing + bytes.mid(index);
}

}  // namespace

// Music from a web address is fetched and decoded off the window's thread, and loops as a file does,
// also where the address leads on to another. One that gives no sound (a 404, a redirect elsewhere than
// to a web address, a list of other addresses) is silent, says why and fetches nothing more. A server
// that never answers, or stops in the middle of the track, holds up neither the window nor another
// window's music, and is given up after 10 s, when the track plays what it has; a close ends the wait
// at once.
TEST_F(RealSound, MusicFromAWebAddressLoopsAndAnAddressThatGivesNoSoundWaitsForNobody) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const fs::path file = folder.path() / "track.mp3", whole = folder.path() / "whole.mp3";
  ASSERT_TRUE(testing_support::WriteTone(file.string(), {.seconds = 0.4}));
  ASSERT_TRUE(testing_support::WriteTone(whole.string(), {.seconds = 6}));
  const std::string track = *platform::readFileBytes(file.string()),
                    half = *platform::readFileBytes(whole.string());
  const auto bytes = [](const std::string& b) { return QByteArray(b.data(), qsizetype(b.size())); };
  pages.serve("/track.mp3", {.contentType = "audio/mpeg", .body = bytes(track)});
  const std::string port = std::to_string(QUrl(QString::fromStdString(pages.address("/"))).port());
  const auto redirect = [](const std::string& to) {
    return testing_support::PageServer::Response{
        .status = "302 Found",
        .contentType = "",
        .body = "",
        .headers = QByteArray::fromStdString("Location: " + to + "\r\n")};
  };
  pages.serve("/moved", redirect("/track.mp3"));
  pages.serve("/to-file", redirect("file://" + file.string()));
  pages.serve("/to-tcp", redirect("tcp://127.0.0.1:" + port + "/track.mp3"));
  pages.serve("/to-ftp", redirect("ftp://127.0.0.1:" + port + "/track.mp3"));
  pages.serve("/list.m3u8",
              {.contentType = "application/vnd.apple.mpegurl",
               .body = QByteArray::fromStdString("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" +
                                                 pages.address("/entry.mp3") + "\n#EXT-X-ENDLIST\n")});
  pages.stream("/silent.mp3", [](qint64) { return QByteArray(); });
  const QByteArray halfHead = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " +
                              QByteArray::number(qsizetype(half.size())) + "\r\n\r\n";
  pages.stream("/half.mp3", [halfHead, body = bytes(half.substr(0, half.size() / 2))](qint64 sent) {
    return sent == 0 ? halfHead + body : QByteArray();
  });
  ErrorOutput errors(folder.path() / "errors.txt");
  const auto fetched = [&](const QByteArray& path) {
    return std::count(pages.requests().begin(), pages.requests().end(), path);
  };

  // The track loops, fetched once and played again from memory, and so does the address that leads to it.
  Looping loop(desktop, server, 2);
  for (const char* path : {"/track.mp3", "/moved"}) {
    SCOPED_TRACE(path);
    server.startRecording();
    loop.start(pages.address(path));
    EXPECT_TRUE(loop.finish());
    EXPECT_EQ(loop.states, (std::vector<int>{3, 1, 3, 1}));
    EXPECT_GT(testing_support::SoundMs(server.stopRecording()), 2 * 400 * 6 / 10) << "both passes heard";
    loop.timed([&] { loop.window.WP.close(); });
  }
  EXPECT_EQ(fetched("/track.mp3"), 2);

  // Addresses that give no sound.
  const std::pair<const char*, const char*> silent[] = {
      {"/missing.mp3", "the server answered 404"},
      {"/to-file", "sent on to an address that is not a web address"},
      {"/to-tcp", "sent on to an address that is not a web address"},
      {"/to-ftp", "sent on to an address that is not a web address"},
      {"/list.m3u8", "not a sound file"}};
  for (const auto& [path, why] : silent) {
    SCOPED_TRACE(path);
    const std::string address = pages.address(path);
    server.startRecording();
    loop.start(address);
    EXPECT_TRUE(waitUntil([&] { return timesNamed(errors.textSoFar(), address) > 0; }, 3000));
    EXPECT_EQ(testing_support::SoundMs(server.stopRecording()), 0);
    EXPECT_EQ(loop.states, std::vector<int>{});
    EXPECT_NE(errors.textSoFar().find("music: " + address + ": " + why + "\n"), std::string::npos)
        << errors.textSoFar();
  }
  EXPECT_EQ(fetched("/track.mp3"), 2) << "nothing fetched where a redirect leads elsewhere";
  EXPECT_EQ(fetched("/entry.mp3"), 0) << "nothing that a list names";

  // Four windows at once: one waits for a server that never answers until it is closed, one until it
  // gives up; one plays the half of a track that a server sends before it stops; one loops a file all
  // the while, undisturbed.
  Looping closed(desktop, server, 1), waiting(desktop, server, 1), halved(desktop, server, 1),
      looping(desktop, server, 1000);
  QElapsedTimer clock;
  clock.start();
  looping.start(file.string());
  closed.start(pages.address("/silent.mp3"));
  waiting.start(pages.address("/silent.mp3"));
  halved.start(pages.address("/half.mp3"));
  EXPECT_TRUE(waitUntil([&] { return pages.openConnections() == 3 && halved.states.size() == 1; }, 3000))
      << "the half that came plays at once";
  waitMs(1000);
  closed.timed([&] { closed.window.WP.close(); });
  EXPECT_TRUE(waitUntil([&] { return pages.openConnections() == 2; }, 200))
      << "a close ends the wait at once";
  EXPECT_TRUE(
      waitUntil([&] { return timesNamed(errors.textSoFar(), pages.address("/silent.mp3")) > 0; }, 15000));
  const qint64 gaveUpMs = clock.elapsed();
  EXPECT_TRUE(waitUntil([&] { return halved.ends == 1; }, 3000)) << "its 3 s, then the wait";
  const qint64 halfEndedMs = clock.elapsed();
  const int loopedPasses = looping.ends;
  desktop.dispatch([&] {
    for (Looping* l : {&closed, &waiting, &halved, &looping}) l->window.Unload();
  });
  EXPECT_GE(gaveUpMs, platform::audio::kWebPatienceMs);
  EXPECT_LE(gaveUpMs, platform::audio::kWebPatienceMs + 3000);
  EXPECT_GE(halfEndedMs, platform::audio::kWebPatienceMs);
  EXPECT_EQ(halved.states, (std::vector<int>{3, 1})) << "what it had, then the end of its pass";
  EXPECT_EQ(closed.states, std::vector<int>{});
  EXPECT_EQ(waiting.states, std::vector<int>{});
  EXPECT_GE(loopedPasses, int(halfEndedMs / 400 * 9 / 10)) << "the other window's music went on";
  if (testing_support::kChecksSpeed) {
    for (Looping* l : {&loop, &closed, &waiting, &halved, &looping})
      EXPECT_LE(l->longestCallMs, kLongestCallMs) << "the window's thread";
  }
  const std::string printed = errors.text();
  EXPECT_EQ(timesNamed(printed, pages.address("/silent.mp3")), 1) << "the closed one says nothing\n"
                                                                  << printed;
  EXPECT_EQ(timesNamed(printed, pages.address("/track.mp3")), 0) << printed;
}

// A track starts at once from a server that sends it slowly, as a media player starts it: a WAV, whose
// head is followed by its sound, from a server that sends parts of a file and from one that sends only
// the whole file; a film whose index lies at its end from a server that sends parts (the index is asked
// for alone). From a server that sends only whole files, such a film plays once it has come, up to
// 64 MB; a larger one is silent and says why.
TEST_F(RealSound, AWebTrackStartsAtOnceFromAServerThatSendsItInPartsOrOnlyWhole) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const QByteArray wave = bytesOf(testing_support::WaveBytes({.seconds = 30}));
  const QByteArray film = filmWithItsIndexAtItsEnd(folder.path(), 6, 8);
  const QByteArray bigFilm = filmWithItsIndexAtItsEnd(folder.path(), 3, platform::audio::kWebKeptWhole);
  ASSERT_FALSE(film.isEmpty());
  ASSERT_GT(bigFilm.size(), platform::audio::kWebKeptWhole);
  enum Plays { AtOnce, OnceItHasCome, Never };
  struct Case {
    const char* path;
    QByteArray body;
    bool parts;
    qint64 bytesPerSecond;  // the small ones sent in some seconds, the large ones as fast as they are taken
    Plays plays;
  };
  const Case cases[] = {
      {"/parts.wav", wave, true, 2 << 20, AtOnce},
      {"/whole.wav", wave, false, 2 << 20, AtOnce},
      {"/parts.mp4", film, true, film.size() / 4, AtOnce},
      {"/whole.mp4", film, false, film.size() / 4, OnceItHasCome},
      {"/parts-large.mp4", bigFilm, true, 0, AtOnce},
      {"/whole-large.mp4", bigFilm, false, 0, Never},
  };
  for (const Case& c : cases)
    pages.serve(
        c.path,
        {.contentType = "video/mp4", .body = c.body, .ranges = c.parts, .bytesPerSecond = c.bytesPerSecond});
  ErrorOutput errors(folder.path() / "errors.txt");
  Looping loop(desktop, server, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string address = pages.address(c.path);
    server.startRecording();
    loop.start(address);
    EXPECT_TRUE(waitUntil(
        [&] { return loop.playingAfterMs >= 0 || timesNamed(errors.textSoFar(), address) > 0; }, 15000));
    const std::int64_t playing = server.now();
    waitMs(1000);
    const auto heard = server.stopRecording();
    loop.timed([&] { loop.window.WP.close(); });
    if (c.plays == Never) {
      EXPECT_EQ(loop.states, std::vector<int>{});
      EXPECT_EQ(testing_support::SoundMs(heard), 0);
      EXPECT_NE(errors.textSoFar().find("music: " + address +
                                        ": plays only once downloaded whole (its server sends no parts), and "
                                        "is larger than 64 MB\n"),
                std::string::npos)
          << errors.textSoFar();
      continue;
    }
    EXPECT_EQ(loop.states, std::vector<int>{3});
    EXPECT_GE(testing_support::SoundMs(between(heard, server, playing, server.now())), 700) << "heard";
    if (testing_support::kChecksSpeed && c.plays == AtOnce) {
      EXPECT_LE(loop.playingAfterMs, 300) << "at once";
    }
  }
  desktop.dispatch([&] { loop.window.Unload(); });
  const std::string printed = errors.text();
  for (const Case& c : cases) EXPECT_EQ(timesNamed(printed, pages.address(c.path)), c.plays == Never ? 1 : 0);
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(loop.longestCallMs, kLongestCallMs) << "the window's thread";
  }
}

// However much a server sends, and however fast, the program takes a few MB of it ahead of the music
// and no more: the connection holds the server back. So it is with a stream without end and with a
// file that tells its length, 1 GB.
TEST_F(RealSound, AWebTrackTakesLittleMemoryWhateverItsServerSendsAndHowFast) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const fs::path tone = folder.path() / "tone.mp3";
  ASSERT_TRUE(testing_support::WriteTone(tone.string(), {.seconds = 2}));
  const QByteArray frames = fileBytes(tone).repeated(16);
  constexpr qint64 kLongBytes = qint64(1) << 30;
  qint64 sentEndless = 0, sentLong = 0;
  // The tone again and again, in pieces of 256 KB, as fast as the program takes them.
  const auto sound = [&frames](qint64 from) {
    return frames.mid(qsizetype(from % frames.size()), 256 * 1024);
  };
  const QByteArray endlessHead = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n";
  pages.stream("/endless.mp3", [&](qint64 sent) {
    sentEndless = sent;
    return sent == 0 ? endlessHead : sound(sent - endlessHead.size());
  });
  const QByteArray longHead =
      "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + QByteArray::number(kLongBytes) +
      "\r\n\r\n";
  pages.stream("/long.mp3", [&](qint64 sent) {
    sentLong = sent;
    if (sent == 0) return longHead;
    const qint64 at = sent - longHead.size();
    return sound(at).left(qsizetype(std::min<qint64>(256 * 1024, kLongBytes - at)));
  });
  Looping loop(desktop, server, 1);
  const std::optional<std::int64_t> memoryBefore = residentBytes();
  for (const auto& [path, sent] :
       {std::pair{"/endless.mp3", &sentEndless}, std::pair{"/long.mp3", &sentLong}}) {
    SCOPED_TRACE(path);
    server.startRecording();
    loop.start(pages.address(path));
    EXPECT_TRUE(waitUntil([&] { return loop.playingAfterMs >= 0; }, 5000));
    waitMs(3000);
    const auto heard = server.stopRecording();
    EXPECT_GE(testing_support::SoundMs(heard), 2000) << "heard";
    // The window kept ahead, the network layer's buffer and what the system's sockets hold.
    EXPECT_LT(*sent, 24 << 20) << "taken from the server";
    if (testing_support::kChecksMemory && memoryBefore) {
      EXPECT_LT(*residentBytes() - *memoryBefore, 64 << 20) << "held";
    }
    loop.timed([&] { loop.window.WP.close(); });
  }
  desktop.dispatch([&] { loop.window.Unload(); });
}

// A web track loops without a hole although its server answers a second late: the next pass is
// ready when the window asks for it, played again from memory.
TEST_F(RealSound, AWebTrackLoopsWithoutAHoleWhenItsServerAnswersLate) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const fs::path tone = folder.path() / "tone.mp3";
  ASSERT_TRUE(testing_support::WriteTone(tone.string(), {.seconds = 1}));
  pages.serve("/late.mp3", {.contentType = "audio/mpeg", .body = fileBytes(tone), .delayMs = 1000});
  Looping loop(desktop, server, 5);
  server.startRecording();
  loop.start(pages.address("/late.mp3"));
  EXPECT_TRUE(loop.finish());
  const auto heard = server.stopRecording();
  EXPECT_EQ(loop.states, (std::vector<int>{3, 1, 3, 1, 3, 1, 3, 1, 3, 1}));
  ASSERT_EQ(loop.starts.size(), 6u);
  if (testing_support::kChecksSpeed) {
    // The silence where one pass follows another (a stopped machine may stretch one of them).
    std::vector<int> gaps;
    for (std::size_t end = 1; end < 5; ++end)
      gaps.push_back(testing_support::LongestGapMs(
          between(heard, server, loop.starts[end] - 100000, loop.starts[end] + 500000)));
    std::sort(gaps.begin(), gaps.end());
    EXPECT_LE(gaps[1], 20) << "the next pass follows at once";
  }
  EXPECT_EQ(std::count(pages.requests().begin(), pages.requests().end(), "/late.mp3"), 1);
  desktop.dispatch([&] { loop.window.Unload(); });
}
