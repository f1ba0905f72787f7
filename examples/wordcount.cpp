/* wordcount: counts the lines, words and characters of its standard input,
 * and names the longest line, as wc -lwc does.
 *
 *   wordcount < file
 *   lines   words   chars   longest
 *
 * A last line without a newline counts as a line. */
#include <brisk/iostream.h>
#include <brisk/sstream.h>
#include <brisk/string.h>

int main() {
  unsigned int lines = 0, words = 0, chars = 0, longest = 0, longest_at = 0;
  string line;
  while (getline(cin, line)) {
    ++lines;
    /* eof() here: the last line had no newline. */
    chars += line.size() + (cin.eof() ? 0 : 1);
    if (line.size() > longest) {
      longest = line.size();
      longest_at = lines;
    }
    istringstream in(line);
    string word;
    while (in >> word) ++words;
  }
  cout << setw(7) << lines << ' ' << setw(7) << words << ' ' << setw(7) << chars;
  if (lines) cout << "   longest: line " << longest_at << " (" << longest << " characters)";
  cout << endl;
  return 0;
}
