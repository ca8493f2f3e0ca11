// The host activity as the library sees it: five static methods that take nothing and return the
// activity. This stand-in records each call instead of showing anything.
package com.quillmoss.velvetparlor;

import velvettest.HostRecord;

public class velvetparlor {
    public static velvetparlor mainScreenTrue() { HostRecord.call("mainScreenTrue"); return null; }
    public static velvetparlor mainScreenFalse() { HostRecord.call("mainScreenFalse"); return null; }
    public static velvetparlor showMore() { HostRecord.call("showMore"); return null; }
    public static velvetparlor hideMore() { HostRecord.call("hideMore"); return null; }
    public static velvetparlor getInstance() { HostRecord.call("getInstance"); return null; }

    // Not a host method the library knows: a probe calls it to see a thrown exception cleared.
    public static velvetparlor throwsOnCall() {
        HostRecord.call("throwsOnCall");
        throw new IllegalStateException("host method failed");
    }
}
