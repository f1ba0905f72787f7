/* Which types the vectors may hold: they move elements as raw bytes. */
#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/seclist.h>
#include <brisk/sechlist.h>
#include <brisk/sectree.h>
#include <brisk/set.h>
#include <brisk/string.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"

namespace {
struct item : seclist_node {
  int v;
};
struct entry : sectree_node {
  int v;
};
struct hnode : sechlist_node {};
struct plain {
  int a;
  string s;
};
}  // namespace

TEST(relocatable_types) {
  CHECK(is_relocatable<int>::value);
  CHECK(is_relocatable<plain>::value);
  CHECK(is_relocatable<string>::value);
  CHECK(is_relocatable<vector<int> >::value);
  CHECK(is_relocatable<svector<string> >::value);
  CHECK(is_relocatable<list<int> >::value); /* its sentinel lives apart from it */
  CHECK((is_relocatable<pair<int, string> >::value));
}

TEST(self_referencing_types) {
  CHECK(!is_relocatable<set<int> >::value);
  CHECK(!is_relocatable<multiset<int> >::value);
  CHECK((!is_relocatable<map<int, int> >::value));
  CHECK((!is_relocatable<multimap<string, int> >::value));
  CHECK(!is_relocatable<seclist<item> >::value);
  CHECK(!is_relocatable<sechlist<hnode> >::value);
  CHECK(!is_relocatable<item>::value);
  CHECK(!is_relocatable<entry>::value);
  CHECK(!is_relocatable<hnode>::value);
  CHECK((!is_relocatable<pair<int, set<int> > >::value));
}
