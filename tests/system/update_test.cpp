// An update from a signed release on 127.0.0.1: the start-up check offers it,
// Y applies it and zelv comes back with the file replaced and the version
// recorded, without asking to recover work that was not lost; a later release
// with one flipped byte in its compressed entry is offered by File > Update and
// refused, with nothing changed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "system_session.h"
#include "tests/support/file_text.h"
#include "tests/support/signed_release.h"

namespace fs = std::filesystem;

TEST(SystemUpdate, SignedReleaseAppliedAndTamperedOneRefused) {
  SystemSession s;
  if (!s.begin("update")) GTEST_SKIP() << s.why();
  LoopbackServer server;
  ASSERT_TRUE(server.start());
  const PublisherKeys &keys = publisher_keys("publisher");
  ASSERT_EQ(keys.publichex.size(), 64u);

  // The installation: its update settings name the server and the publisher's key.
  const std::string readme = s.install() + "/readme.txt", version = s.install() + "/internal/update/update.txt";
  const std::string before = "ZELV 1\r\n", released = "ZELV 2: the updated readme\r\n" + std::string(200, '2'),
                    forged = "ZELV 3: never installed\r\n";
  fs::create_directories(s.install() + "/internal/update");
  ASSERT_TRUE(write_file(readme, before));
  ASSERT_TRUE(write_file(version, "v1"));
  ASSERT_TRUE(
      write_file(s.install() + "/internal/update/settings.txt",
                 "host=127.0.0.1\nport=" + std::to_string(server.port()) + "\npublisherkey=" + keys.publichex + "\n"));
  // Release v2: the one changed file, signed.
  const std::string in = s.artefact("release-in"), out = s.artefact("served");
  fs::create_directories(in);
  ASSERT_TRUE(write_file(in + "/readme.txt", released));
  std::string why;
  ASSERT_TRUE(publish_release(keys, in, "v2", out, {"--number", "200"}, &why)) << why;
  serve_folder(server, out);

  const std::string question = s.artefact("question.txt"), restarted = s.artefact("restarted.txt");
  s.start({}, "update.script", "until Download and apply new update?\nsnap " + question + "\nkey y\nwait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.shoot_at_snap(editor, question, "question"));
  program_run applied = s.finish(20);
  EXPECT_EQ(applied.code, 0) << "zelv ends for the setup\n" << applied.err;
  // The setup starts zelv again with the same script, rewritten meanwhile. Nothing
  // was left unsaved, so it starts as after Exit, without the recovery question.
  ASSERT_TRUE(write_file(s.artefact("update.script"),
                         "until File  Edit  View\nwait 1500\nsnap " + restarted + "\nwait 90000\n"));
  std::string asked = read_file(question);
  EXPECT_NE(asked.find("Update Available"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Download and apply new update?"), std::string::npos) << asked;

  EXPECT_TRUE(s.wait_text(readme, "ZELV 2", 15)) << "the setup replaced the file";
  EXPECT_EQ(read_file(readme), released);
  EXPECT_TRUE(s.wait_text(version, "v2", 5));
  EXPECT_EQ(read_file(version), "v2");
  unsigned long again = s.wait_windows(1, 20);
  ASSERT_NE(again, 0u) << "the setup starts zelv again";
  EXPECT_TRUE(s.shoot_at_snap(again, restarted, "restarted"));
  std::string shown = read_file(restarted);
  EXPECT_EQ(shown.find("Recover program from auto-saved backup?"), std::string::npos) << shown;
  EXPECT_NE(shown.find("File  Edit  View"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(s.install() + "/setup.bat"));
  EXPECT_FALSE(fs::exists(s.install() + "/internal/update/downloads/1.bin"));
  // The restarted zelv is the setup's child, not ours: closed as a person closes it.
  s.close_window(again);
  for (int i = 0; i < 100 && !s.windows().empty(); i++) usleep(100000);
  ASSERT_TRUE(s.windows().empty()) << "the restarted zelv ends on close";

  // Release v3 with one flipped byte in its compressed entry.
  ASSERT_TRUE(write_file(in + "/readme.txt", forged));
  ASSERT_TRUE(publish_release(keys, in, "v3", out, {"--number", "300"}, &why)) << why;
  serve_folder(server, out);
  std::string &entry = server.files["/v3/1.z"];
  ASSERT_FALSE(entry.empty());
  entry[entry.size() / 2] ^= 0x20;
  const size_t requests = server.requests().size();
  // The start-up check switched off as the Update options store it (a day
  // boundary would run it again), so that only File > Update asks.
  std::string options = read_file(s.install() + "/internal/temp/options.bin");
  ASSERT_GE(options.size(), 1048u);
  options[1038] = options[1039] = 0;
  ASSERT_TRUE(write_file(s.install() + "/internal/temp/options.bin", options));

  const std::string offered = s.artefact("offered.txt"), failed = s.artefact("failed.txt"),
                    after = s.artefact("after.txt");
  s.start({}, "tampered.script",
          "wait 2000\nkey alt+f\nwait 300\nkey u\nuntil Download and apply new update?\nsnap " + offered +
              "\nwait 600\n"
              "key y\nuntil Download Failed\nsnap " +
              failed +
              "\nwait 600\n"
              "key n\nwait 1000\nsnap " +
              after +
              "\nwait 600\n"
              "key alt+f\nwait 300\nkey x\nwait 3000\n",
          "tampered-screen.txt");
  editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  EXPECT_TRUE(s.shoot_at_snap(editor, offered, "offered"));
  EXPECT_TRUE(s.shoot_at_snap(editor, failed, "download-failed"));
  EXPECT_TRUE(s.wait_file(after, 20));
  program_run refused = s.finish(20);
  EXPECT_EQ(refused.code, 0) << "Exit ends zelv\n" << refused.err;

  asked = read_file(offered);
  EXPECT_NE(asked.find("Download and apply new update?"), std::string::npos) << asked;
  std::string box = read_file(failed);
  EXPECT_NE(box.find("Download Failed"), std::string::npos) << box;
  EXPECT_NE(box.find("Retry?"), std::string::npos) << box;
  std::vector<std::string> paths;
  std::vector<std::string> all = server.requests();
  for (size_t i = requests; i < all.size(); i++) paths.push_back(all[i].substr(4, all[i].find(" HTTP") - 4));
  EXPECT_EQ(paths, (std::vector<std::string>{"/update2.txt", "/v3/chksums.z", "/v3/chksums.sig", "/v3/1.z"}))
      << "the entry was fetched and refused, not retried";
  EXPECT_EQ(read_file(readme), released) << "nothing installed";
  EXPECT_EQ(read_file(version), "v2");
  EXPECT_FALSE(fs::exists(s.install() + "/setup.bat"));
  EXPECT_FALSE(fs::exists(s.install() + "/internal/update/downloads/1.bin"));
}
