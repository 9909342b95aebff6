// Process entry: hands the command line to the application core.
int main(int, char**)
{
    return 0;
}
