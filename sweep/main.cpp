// FENOX, the directory sweep.
int main() { return 0; }
