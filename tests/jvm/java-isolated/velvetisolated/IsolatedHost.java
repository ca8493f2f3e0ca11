// A host class that only a child class loader can see, as an Android app's classes are invisible
// to threads attached from native code.
package velvetisolated;

import velvettest.HostRecord;

public class IsolatedHost {
    public static IsolatedHost ping() { HostRecord.call("isolated ping"); return null; }
}
