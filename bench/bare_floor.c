/* xavcis-bare-floor JOURNAL [--load-only]: the file work of a conversion
 * and nothing else, in C: a program with the C library alone, no C++
 * runtime and no lock. It replays a journal of xavcis-record-journal (see
 * file_journal.h) with the fewest system calls each request needs: every
 * line appended by one open, one write and one close, as the conversion
 * must; a file written anew the same way with O_TRUNC; a file read in
 * pieces of 64 KiB as far as the converter read it; a look for a file one
 * open (and a close when it is there). The directory's lock is not taken.
 * Run it where the journal was recorded, in a directory prepared as that
 * was: the journal of a first conversion replays in a directory that holds
 * only XAV.CNF and the capture.
 *
 * With --load-only the journal is read and its records are walked as the
 * replay walks them, and nothing else is done: what reading the journal,
 * which the converter does not need, costs the replay. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static void Fail(const char* what, const char* name) {
  fprintf(stderr, "xavcis-bare-floor: %s %s: %s\n", what, name, strerror(errno));
  exit(1);
}

static void Malformed(void) {
  fprintf(stderr, "xavcis-bare-floor: malformed journal\n");
  exit(1);
}

/* One record: "<request> <name length> <bytes length> <bytes read> <to
 * end>\n", then the name and the bytes. */
struct Record {
  char request;
  const char* name; /* not NUL-terminated in the journal */
  size_t name_size;
  const char* bytes;
  size_t bytes_size;
  uint64_t bytes_read;
  int read_to_end;
};

static uint64_t Number(const char** at, const char* end, char after) {
  const char* p = *at;
  uint64_t value = 0;
  if (p == end || *p < '0' || *p > '9') Malformed();
  while (p != end && *p >= '0' && *p <= '9') value = value * 10 + (uint64_t)(*p++ - '0');
  if (p == end || *p != after) Malformed();
  *at = p + 1;
  return value;
}

/* The next record from *at; 0 at the end of the journal. */
static int Next(const char** at, const char* end, struct Record* record) {
  const char* p = *at;
  if (p == end) return 0;
  record->request = *p++;
  if (p == end || *p++ != ' ') Malformed();
  record->name_size = (size_t)Number(&p, end, ' ');
  record->bytes_size = (size_t)Number(&p, end, ' ');
  record->bytes_read = Number(&p, end, ' ');
  record->read_to_end = Number(&p, end, '\n') != 0;
  if ((size_t)(end - p) < record->name_size || (size_t)(end - p) - record->name_size < record->bytes_size) {
    Malformed();
  }
  record->name = p;
  record->bytes = p + record->name_size;
  *at = record->bytes + record->bytes_size;
  return 1;
}

/* The journal, mapped: each record is read where it lies. */
static const char* MapWholeFile(const char* path, size_t* size) {
  struct stat info;
  void* data;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) Fail("open", path);
  if (fstat(fd, &info) != 0) Fail("stat", path);
  *size = (size_t)info.st_size;
  if (*size == 0) return "";
  data = mmap(NULL, *size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (data == MAP_FAILED) Fail("map", path);
  close(fd);
  return data;
}

/* The name as a C string, in a buffer kept for the next; a request is most
 * often for the same file as the one before, which costs no copy. */
static const char* NameOf(const struct Record* record) {
  static char name[4096];
  static size_t size = (size_t)-1;
  if (record->name_size >= sizeof name) {
    errno = ENAMETOOLONG;
    Fail("name", "");
  }
  if (size != record->name_size || memcmp(name, record->name, size) != 0) {
    memcpy(name, record->name, record->name_size);
    name[record->name_size] = '\0';
    size = record->name_size;
  }
  return name;
}

static void WriteAll(int fd, const char* bytes, size_t size, const char* name) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0) Fail("write", name);
    bytes += n;
    size -= (size_t)n;
  }
}

static void Replay(const struct Record* record) {
  static char buffer[64 * 1024];
  const char* name = NameOf(record);
  int fd;
  switch (record->request) {
    case 'K': /* the lock: not taken */
      return;
    case 'E':
      fd = open(name, O_RDONLY);
      if (fd >= 0) close(fd);
      return;
    case 'R': {
      uint64_t done = 0;
      ssize_t n;
      fd = open(name, O_RDONLY);
      if (fd < 0) Fail("open", name);
      while ((record->read_to_end || done < record->bytes_read) && (n = read(fd, buffer, sizeof buffer)) > 0) {
        done += (uint64_t)n;
      }
      close(fd);
      return;
    }
    case 'W':
    case 'A':
      fd = open(name, O_WRONLY | O_CREAT | (record->request == 'W' ? O_TRUNC : O_APPEND), 0666);
      if (fd < 0) Fail("open", name);
      WriteAll(fd, record->bytes, record->bytes_size, name);
      if (close(fd) != 0) Fail("close", name);
      return;
    case 'D':
      if (unlink(name) != 0) Fail("delete", name);
      return;
    case 'L': {
      DIR* dir = opendir(".");
      if (!dir) Fail("list", ".");
      while (readdir(dir) != NULL) {
      }
      closedir(dir);
      return;
    }
    default:
      Malformed();
  }
}

int main(int argc, char** argv) {
  size_t size = 0;
  const char* at;
  const char* end;
  struct Record record;
  int load_only;
  uint64_t records = 0;
  if (argc < 2 || argc > 3 || (argc == 3 && strcmp(argv[2], "--load-only") != 0)) {
    fprintf(stderr, "usage: xavcis-bare-floor JOURNAL [--load-only]\n");
    return 2;
  }
  load_only = argc == 3;
  at = MapWholeFile(argv[1], &size);
  end = at + size;
  while (Next(&at, end, &record)) {
    ++records;
    if (load_only) {
      (void)NameOf(&record);
    } else {
      Replay(&record);
    }
  }
  /* Used, so that the walk of a --load-only run cannot be left out. */
  return records == 0 && size != 0;
}
