/* File streams opened by a path held in a string: the same files, modes and
 * failures as by a C string. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fstream.h>
#include <brisk/sstream.h>
#include "check.h"

namespace {

/* A directory of its own for the program's files, removed at the end. */
struct scratch {
  char dir[256];
  scratch() {
    const char* t = getenv("TMPDIR");
    snprintf(dir, sizeof dir, "%s/brisk-fpath-XXXXXX", t && *t ? t : "/tmp");
    if (!mkdtemp(dir)) {
      perror("mkdtemp");
      abort();
    }
  }
  ~scratch() {
    unlink(path("a.txt").c_str());
    rmdir(dir);
  }
  string path(const char* name) const {
    ostringstream os;
    os << dir << '/' << name;
    return os.str();
  }
} files;

string contents(const string& p) {
  int fd = open(p.c_str(), O_RDONLY);
  if (fd < 0) return string("<missing>");
  string s;
  char buf[256];
  for (ssize_t r; (r = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<unsigned int>(r));
  close(fd);
  return s;
}

}  // namespace

TEST(write_append_and_read_by_a_string_path) {
  const string p = files.path("a.txt");
  {
    ofstream out(p);
    CHECK(out.is_open() && out.good());
    out << "one " << 1;
  }
  CHECK_STR(contents(p), "one 1");
  {
    ofstream out(p, ios::app);
    out << " two";
  }
  CHECK_STR(contents(p), "one 1 two");
  {
    ifstream in(p);
    CHECK(in.is_open());
    string w;
    int n = 0;
    in >> w >> n >> w;
    CHECK_EQ(n, 1);
    CHECK_STR(w, "two");
  }
  /* Without ios::app the file starts over. */
  {
    ofstream out(p, ios::out);
  }
  CHECK_STR(contents(p), "");
}

TEST(a_path_that_cannot_be_opened) {
  const string missing = files.path("no/such/file");
  ifstream in(missing);
  CHECK(!in.is_open());
  CHECK(in.bad());
  ofstream out(missing);
  CHECK(!out.is_open());
  CHECK(out.bad());
  CHECK_STR(contents(missing), "<missing>");
}
