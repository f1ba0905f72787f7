#!/bin/sh
# absent.sh COMPAT_DIR INCLUDE_DIR CXX [CXXFLAGS]: what libbrisk does not
# have stays out of the compatibility headers, so that ported code that uses
# it fails to compile with an error that names it, rather than finding a
# stand-in. Each line below is a header, a statement, and the name the
# error must show; the lines marked ok must compile, as a control that the
# same snippets without the missing name build.
compat=$1 inc=$2 cxx=$3 flags=${4-}
cases='string     std::wstring w;                            wstring
string     std::basic_string<wchar_t> s;               basic_string
string     std::char_traits<wchar_t>::length(L"a");    char_traits
string     std::u16string s;                           u16string
memory     std::shared_ptr<int> p;                     shared_ptr
memory     std::weak_ptr<int> p;                       weak_ptr
new        std::bad_alloc* e = nullptr; (void)e;       bad_alloc
new        std::set_new_handler(nullptr);              set_new_handler
stdexcept  std::runtime_error e("x");                  runtime_error
exception  throw std::exception();                     exception
exception  std::exception_ptr p;                       exception_ptr
iostream   std::wcout << 1;                            wcout
iostream   std::cout << std::noskipws;                 noskipws
fstream    std::fstream f("x");                        fstream
sstream    std::wstringstream s;                       wstringstream
sstream    std::basic_istringstream<wchar_t> s;        basic_istringstream
iterator   std::istreambuf_iterator<wchar_t> i;        istreambuf_iterator
functional std::greater<int> g;                        greater
functional std::bind([](int) {}, 1);                   bind
algorithm  int a[2] = {2, 1}; std::partial_sort(a, a + 1, a + 2); partial_sort
algorithm  int a[2] = {2, 1}; std::nth_element(a, a + 1, a + 2);  nth_element
vector     std::vector<int> v; std::begin(v);          begin
vector     std::vector<int, std::allocator<int>> v;    vector
cstddef    std::byte b{}; (void)b;                     byte
cmath      double d = std::abs(-1.5); (void)d;         abs
queue      std::priority_queue<int> q;                 priority_queue
thread     int i = 0; (void)i;                         thread
mutex      int i = 0; (void)i;                         mutex
atomic     int i = 0; (void)i;                         atomic
unordered_map int i = 0; (void)i;                      unordered_map
ok string     std::string s("a"); s += std::to_string(1); (void)s.size();
ok string     std::basic_string<char> s = {char(97)}; (void)std::stoi("1");
ok memory     std::unique_ptr<int> p = std::make_unique<int>(1); (void)p;
ok ios        std::ios::fmtflags f = std::ios::hex; (void)f;
ok iostream   std::cout << std::hex << 1 << std::dec << std::endl;
ok sstream    std::stringstream s; s << 1;
ok sstream    std::basic_istringstream<char> s("1");
ok exception  std::exception e; (void)e.what();
ok functional std::function<int()> f = [] { return 1; }; (void)f();
ok algorithm  int a[2] = {2, 1}; std::sort(a, a + 2);
ok iterator   int a[2] = {2, 1}; (void)std::distance(a, a + 2);
ok queue      std::queue<int> q; q.push(1);
ok cstddef    std::size_t n = 0; (void)n;
ok cmath      double d = std::fabs(-1.5); (void)d;'
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail=0
printf '%s\n' "$cases" > "$tmp/cases"
while read -r first rest; do
  want=fail
  if [ "$first" = ok ]; then want=ok; set -- $rest; header=$1; code=${rest#*"$header"}; name=
  else header=$first; name=${rest##* }; code=${rest%"$name"}; fi
  printf '#include <%s>\nint main() {\n%s\nreturn 0;\n}\n' "$header" "$code" > "$tmp/t.cpp"
  # shellcheck disable=SC2086 # flags are a list
  if $cxx $flags -std=c++17 -nostdinc++ -fno-exceptions -fno-rtti -fsyntax-only \
      -I"$compat" -I"$inc" "$tmp/t.cpp" 2> "$tmp/err"; then
    [ $want = ok ] && echo "ok   <$header> compiles:$code" ||
      { echo "FAIL <$header> compiles, $name is there:$code"; fail=1; }
  elif [ $want = ok ]; then
    echo "FAIL <$header> does not compile:$code"; cat "$tmp/err"; fail=1
  elif grep -q "\b$name\b" "$tmp/err"; then
    echo "ok   <$header> refuses $name"
  else
    echo "FAIL <$header>: the error does not name $name:$code"; cat "$tmp/err"; fail=1
  fi
done < "$tmp/cases"
exit $fail
