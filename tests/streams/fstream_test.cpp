/* File streams over files in a temporary directory. */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <brisk/fstream.h>
#include <brisk/string.h>
#include "check.h"

// Checks ifstream and ofstream on real files by comparing what the streams report with what plain
// open, read and write see on disk. The first call of path() creates one temporary directory, and
// put_file() and file() work in it without the streams. dir stays empty until then, which tells
// the cleanup at exit whether there is anything to remove. Tests that watch descriptor numbers ask
// for the next free one before the open they observe, so nothing may keep another descriptor open
// in between.
static char dir[256];

/* Removes the directory and its files when the program ends. */
static struct cleanup {
  ~cleanup() {
    DIR* d = dir[0] ? opendir(dir) : nullptr;
    if (!d) return;
    char p[600];
    for (dirent* e; (e = readdir(d));) {
      snprintf(p, sizeof p, "%s/%s", dir, e->d_name);
      // Skipping names that start with a dot leaves out "." and ".."; rmdir() below succeeds only
      // once the directory is empty.
      if (e->d_name[0] != '.') unlink(p);
    }
    closedir(d);
    rmdir(dir);
  }
} cleaner;

static const char* path(const char* name) {
  // Four buffers used in turn keep the last four results valid; a fifth call overwrites the
  // oldest.
  static char p[4][512];
  static int next;
  if (!dir[0]) {
    const char* t = getenv("TMPDIR");
    snprintf(dir, sizeof dir, "%s/brisk-fstream-XXXXXX", t && *t ? t : "/tmp");
    if (!mkdtemp(dir)) {
      perror("mkdtemp");
      abort();
    }
  }
  char* r = p[next++ % 4];
  snprintf(r, 512, "%s/%s", dir, name);
  return r;
}

static void put_file(const char* p, const char* text) {
  int fd = open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ssize_t r = write(fd, text, strlen(text));
  (void)r;
  close(fd);
}

/* The file's bytes, or "<missing>". */
static string file(const char* p) {
  int fd = open(p, O_RDONLY);
  if (fd < 0) return string("<missing>");
  string s;
  char buf[256];
  for (ssize_t r; (r = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<unsigned int>(r));
  close(fd);
  return s;
}

/* The descriptor the next open() returns. */
static int next_descriptor() {
  // dup() takes the lowest free number, and closing it makes that number the next one handed out.
  // Descriptor 0 must be open, or dup() gives -1.
  int fd = dup(0);
  close(fd);
  return fd;
}

/* After the istream or ostream part (its table pointer): the descriptor,
 * then the shared ios. */
TEST(layout) {
  struct image {
    void* vptr;
    int fd;
  };
  CHECK(sizeof(ifstream) >= sizeof(image) + sizeof(ios));
  CHECK_EQ(sizeof(ifstream), sizeof(ofstream));
  // put_file() opens and closes this same number, so it is free again when the ifstream opens.
  int want = next_descriptor();
  put_file(path("layout"), "x");
  ifstream f(path("layout"));
  image m;
  memcpy(&m, static_cast<void*>(&f), sizeof m);
  CHECK_EQ(m.fd, want);
  f.close();
  memcpy(&m, static_cast<void*>(&f), sizeof m);
  CHECK_EQ(m.fd, -1);
}

TEST(missing_file) {
  // Cleared first, so that ENOENT can only come from the open below.
  errno = 0;
  ifstream f(path("no such file"));
  CHECK_EQ(errno, ENOENT);
  CHECK_EQ(f.rdstate(), unsigned(ios::badbit));
  CHECK_EQ(f.rdbuf(), nullptr);
  CHECK(!f.is_open());
  int v = 5;
  f >> v;
  CHECK_EQ(v, 5);
  CHECK_EQ(f.get(), EOF);
  f.close();
  f.close();

  ofstream o(path("no such dir/file"));
  CHECK_EQ(o.rdstate(), unsigned(ios::badbit));
  CHECK_EQ(o.rdbuf(), nullptr);
  o << "x" << endl;
  CHECK_EQ(o.rdstate(), unsigned(ios::badbit));
}

TEST(reading_a_file) {
  put_file(path("in"), "12 words here\nsecond line\n3.5");
  ifstream f(path("in"));
  CHECK(f.is_open());
  CHECK_EQ(f.rdstate(), 0u);
  int n = 0;
  string w;
  f >> n >> w;
  CHECK_EQ(n, 12);
  CHECK_STR(w, "words");
  // The position counts characters taken, not those buffered: "12 words" is 8.
  CHECK_EQ(f.tellg(), 8u);
  string line;
  getline(f, line);
  CHECK_STR(line, " here");
  getline(f, line);
  CHECK_STR(line, "second line");
  double d = 0;
  f >> d;
  CHECK_EQ(d, 3.5);
  CHECK_EQ(f.rdstate(), unsigned(ios::eofbit));
  // Reading 3.5 ran into the end and set eofbit, and seekg() does nothing on a stream that is not
  // good.
  f.clear();
  f.seekg(3);
  f >> w;
  CHECK_STR(w, "words");
  // The offset is unsigned, so -3 wraps and must still act as a negative distance: the file has 29
  // bytes, and 29 - 3 = 26 is where "3.5" starts.
  f.seekg(static_cast<unsigned int>(-3), ios::end);
  f >> w;
  CHECK_STR(w, "3.5");
}

TEST(mode_of_ifstream_is_ignored) {
  put_file(path("ro"), "keep");
  {
    ifstream f(path("ro"), ios::out | ios::app);
    string w;
    f >> w;
    CHECK_STR(w, "keep");
  }
  CHECK_STR(file(path("ro")), "keep");
}

TEST(truncate_and_append) {
  put_file(path("t"), "old contents");
  { ofstream f(path("t")); }
  CHECK_STR(file(path("t")), "");

  put_file(path("a"), "one ");
  {
    ofstream f(path("a"), ios::app);
    f << "two";
    // Puts "two" in the file before the other descriptor appends; otherwise " 2.5" would come
    // first.
    f.flush();
    /* Every write goes to the end, whatever the position. */
    int fd = open(path("a"), O_WRONLY | O_APPEND);
    ssize_t r = write(fd, " 2.5", 4);
    (void)r;
    close(fd);
    f.seekp(0);
    f << " three";
  }
  CHECK_STR(file(path("a")), "one two 2.5 three");

  {
    ofstream f(path("o"), ios::out);
    f << "abcdef";
    CHECK_EQ(f.tellp(), 6u);
    // Without ios::app the position counts: "XY" replaces "cd" at offsets 2 and 3.
    f.seekp(2);
    f << "XY";
  }
  CHECK_STR(file(path("o")), "abXYef");
}

TEST(created_with_0666_less_the_umask) {
  static const unsigned int masks[] = {022, 0, 077, 0137};
  mode_t old = umask(0);
  for (unsigned int m : masks) {
    CONTEXT("umask %03o", m);
    umask(static_cast<mode_t>(m));
    const char* p = path("mode");
    // The mode applies only when a file is created, so the one from the previous round has to go.
    // With mask 022 the new file gets 0644, with 0137 it gets 0640.
    unlink(p);
    { ofstream f(p); }
    struct stat st;
    CHECK_EQ(stat(p, &st), 0);
    CHECK_EQ(static_cast<unsigned int>(st.st_mode & 0777), 0666u & ~m);
  }
  umask(old);
}

TEST(text_arrives_without_flush) {
  {
    ofstream f(path("d"));
    f << "by the destructor " << 1;
  }
  CHECK_STR(file(path("d")), "by the destructor 1");
  ofstream f(path("c"));
  f << "by close";
  // The short text is still in the stream's buffer; close() is what writes it.
  CHECK_STR(file(path("c")), "");
  f.close();
  CHECK_STR(file(path("c")), "by close");
  CHECK(!f.is_open());
  f.close();
  CHECK_STR(file(path("c")), "by close");
}

/* close() writes what << took, whatever the state. */
TEST(close_writes_pending_text_in_any_state) {
  {
    ofstream f(path("s1"));
    f << "accepted";
    f.setstate(ios::failbit);
    f.close();
  }
  CHECK_STR(file(path("s1")), "accepted");
  {
    ofstream f(path("s2"));
    f << "accepted";
    f.setstate(ios::eofbit);
  }
  CHECK_STR(file(path("s2")), "accepted");
}

/* After close() the stream fails at once and never reaches the descriptor
 * number, which the next open() may hand to another file. */
TEST(closed_streams_fail_and_leave_the_descriptor_alone) {
  int fd_number = next_descriptor();
  ofstream o(path("closed-out"));
  o << "before";
  o.close();
  CHECK_EQ(o.rdbuf(), nullptr);
  CHECK(o.bad());
  int other = open(path("other-out"), O_RDWR | O_CREAT | O_TRUNC, 0644);
  CHECK_EQ(other, fd_number); /* the number was reused */
  // With no buffer attached, clear() leaves badbit set, so the writes below still fail.
  o.clear();
  o << "after" << endl;
  o.put('x').write("yz", 2).flush();
  CHECK(o.bad());
  CHECK_EQ(o.tellp(), -1u);
  o.seekp(0);
  CHECK_STR(file(path("other-out")), "");
  CHECK_STR(file(path("closed-out")), "before");
  close(other);

  put_file(path("closed-in"), "abc def");
  int in_number = next_descriptor();
  ifstream i(path("closed-in"));
  string w;
  i >> w;
  i.setstate(ios::eofbit);
  i.close();
  CHECK_EQ(i.rdbuf(), nullptr);
  CHECK_EQ(i.rdstate(), unsigned(ios::badbit | ios::eofbit)); /* other bits stay */
  put_file(path("other-in"), "must not be read");
  int other_in = open(path("other-in"), O_RDONLY);
  CHECK_EQ(other_in, in_number);
  i.clear();
  CHECK_EQ(i.get(), EOF);
  i >> w;
  CHECK_STR(w, "");
  CHECK_EQ(i.tellg(), -1u);
  i.seekg(0);
  // An offset of 0 shows that nothing was read through the reused number.
  CHECK_EQ(lseek(other_in, 0, SEEK_CUR), 0);
  close(other_in);
}

TEST(close_on_a_refusing_device) {
  ofstream f("/dev/full");
  if (!f.is_open()) return check::skip("no /dev/full");
  // The device opens normally but refuses writes. The text waits in the buffer, so the error first
  // appears inside close(), which must still give up the descriptor.
  f << "lost";
  f.close();
  CHECK(f.bad());
  CHECK(!f.is_open());
}
