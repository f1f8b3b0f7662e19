// A program made of one library without widgets, linked whole: it builds only when every unit of
// the library finds what it calls without Qt Widgets. It is never run.
int main() {
    return 0;
}
