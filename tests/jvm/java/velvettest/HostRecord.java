// One ordered record of what the library did: its log lines ("log:<line>") and the host calls
// it made ("call:<method>"). At each host call the log lines written since the last entry are
// taken first, so the record keeps the order in which lines and calls really happened.
package velvettest;

import java.util.ArrayList;
import java.util.List;
import org.velvetengine.host.VelvetActivity;

public final class HostRecord {
    private static final List<String> entries = new ArrayList<>();
    private static final List<String> callThreads = new ArrayList<>();
    private static int logSeen = 0;

    private HostRecord() {}

    public static synchronized void call(String method) {
        takeLog();
        entries.add("call:" + method);
        callThreads.add(Thread.currentThread().getName());
    }

    // Takes the log lines written since the last entry.
    public static synchronized void takeLog() {
        String[] lines = VelvetActivity.nativeLogLines(logSeen);
        for (String l : lines)
            if (!l.startsWith("texture: ")) entries.add("log:" + l);
        logSeen += lines.length;
    }

    public static synchronized int size() { takeLog(); return entries.size(); }

    // Everything recorded from entry `from` on (log taken first).
    public static synchronized List<String> since(int from) {
        takeLog();
        return new ArrayList<>(entries.subList(from, entries.size()));
    }

    public static synchronized String lastCallThread() {
        return callThreads.isEmpty() ? "" : callThreads.get(callThreads.size() - 1);
    }
}
