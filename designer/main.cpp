// Loxtrim, the screen designer.
int main() { return 0; }
