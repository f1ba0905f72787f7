/* Which types the vectors move as raw bytes: the trivially copyable ones
 * and those declared relocatable. Every other type, also one that merely
 * holds a tree or derives from a declared type, is moved by its
 * constructors (vector_relocation_test shows that it comes through). */
#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/memory.h>
#include <brisk/net.h>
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
  char b[3];
  double c;
};
struct with_string {
  int a;
  string s;
};
struct with_map {
  string name;
  map<string, int> ports;
};
/* Declared by a member typedef naming the class itself... */
struct declared {
  typedef declared relocatable;
  string s;
  declared() {}
  declared(const declared& d) : s(d.s) {}
};
/* ...which a subclass inherits, naming another class: no claim for it. */
struct derived : declared {
  set<int> keys;
};
struct derived_vector : vector<int> {
  map<int, int> m;
};
/* A typedef naming some other type claims nothing either. */
struct misnamed {
  typedef plain relocatable;
  string s;
};
/* Declared by a specialisation. */
struct specialised {
  list<int> l;
  specialised() {}
  ~specialised() {}
};
}  // namespace

template <>
struct is_relocatable<specialised> {
  static constexpr bool value = true;
};

TEST(relocatable_types) {
  CHECK(is_relocatable<int>::value);
  CHECK(is_relocatable<const int>::value);
  CHECK(is_relocatable<int*>::value);
  CHECK(is_relocatable<plain>::value);
  CHECK(is_relocatable<IPAddr6>::value);
  CHECK(is_relocatable<MacAddr>::value);
  CHECK(is_relocatable<string>::value);
  CHECK(is_relocatable<const string>::value);
  CHECK(is_relocatable<vector<int> >::value);
  CHECK(is_relocatable<vector<set<int> > >::value); /* its elements stay in its block */
  CHECK(is_relocatable<vector<unsigned char> >::value);
  CHECK(is_relocatable<svector<string> >::value);
  CHECK((is_relocatable<svector<map<int, int> > >::value));
  CHECK(is_relocatable<list<int> >::value); /* its sentinel lives apart from it */
  CHECK(is_relocatable<list<set<int> > >::value);
  CHECK((is_relocatable<pair<int, string> >::value));
  CHECK((is_relocatable<pair<const string, vector<string> > >::value));
  CHECK(is_relocatable<unique_ptr<set<int> > >::value);
  CHECK(is_relocatable<declared>::value);
  CHECK(is_relocatable<specialised>::value);
}

TEST(types_moved_by_their_constructors) {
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
  CHECK((!is_relocatable<pair<set<int>, int> >::value));
  /* What cannot be told apart from the outside is not assumed. */
  CHECK(!is_relocatable<with_string>::value);
  CHECK(!is_relocatable<with_map>::value);
  CHECK(!is_relocatable<derived>::value);
  CHECK(!is_relocatable<derived_vector>::value);
  CHECK(!is_relocatable<misnamed>::value);
}
