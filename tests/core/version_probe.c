/* A program that carries the embedded file version and does nothing else. */
int main(void) {
    return 0;
}
