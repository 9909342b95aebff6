// A small Java front end: loads libquandrel.so from java.library.path and
// starts the console through the native entry. The console run goes on on
// its own thread after coreConsole returns, so the program stays alive for
// the number of seconds given as its argument (default 30).
package qdlj;

public class Quandrel {
    public native void coreConsole();

    public static void main(String[] args) throws InterruptedException {
        System.loadLibrary("quandrel");
        new Quandrel().coreConsole();
        int seconds = args.length > 0 ? Integer.parseInt(args[0]) : 30;
        Thread.sleep(seconds * 1000L);
    }
}
