// The engine's host-side activity. On a device it opens the advertisement in openURL; this
// stand-in records the call with its argument.
package org.velvetengine.host;

import velvettest.HostRecord;

public class VelvetActivity {
    public static void openURL(String adUnit) { HostRecord.call("openURL:" + adUnit); }

    public static native boolean nativeSetSetting(String name, String value);
    public static native String[] nativeLogLines(int from);
    public static native String nativeStatus();
}
