// The smallest program that can be signed.
int wmain()
{
    return 0;
}
