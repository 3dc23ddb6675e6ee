// A program that does nothing: the target that compiles GoogleTest's header
// once with the flags of a test binary, for every test binary to reuse.
int main() { return 0; }
