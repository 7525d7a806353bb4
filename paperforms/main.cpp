// Entry of the paper forms tool Formalto.exe.
int main() { return 0; }
