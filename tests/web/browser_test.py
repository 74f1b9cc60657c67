"""The design page in a real browser (headless Chromium through Selenium).

  browser_test.py HELIXOR SCREENSHOT_DIR [--require-browser]

Picks an example, changes the diameter limit, runs it and checks the answer
against the run's RESULT.JSON, the plots and the blade drawing; shows an
input error next to its field; compares two runs. Screenshots of the answer
and of the comparison go to SCREENSHOT_DIR. Without Chromium, chromedriver
or Selenium the test is skipped, unless --require-browser (CI) is given.
"""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_fixture import Server, console_result, figures  # noqa: E402

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver")


def missing_browser():
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is not installed"
    if not CHROMIUM:
        return "chromium is not installed"
    if not DRIVER:
        return "chromium-driver (chromedriver) is not installed"
    return None


def step(text):
    print("browser test: " + text, flush=True)


def main():
    helixor, shots = sys.argv[1], sys.argv[2]
    why = missing_browser()
    if why:
        if "--require-browser" in sys.argv:
            print("browser test FAILED: " + why)
            return 1
        print("browser test SKIPPED: " + why + " (scripts/install-deps.sh ci installs it)")
        return 0
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait

    os.makedirs(shots, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="helixor-web-chromium-")
    server = Server(helixor)
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1500,1300",
                 "--user-data-dir=" + profile]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    browser = webdriver.Chrome(service=Service(DRIVER), options=options)
    try:
        wait = WebDriverWait(browser, 60)
        find = browser.find_element

        def field(name):
            return find(By.ID, "field-" + name)

        def set_field(name, value):
            f = field(name)
            f.clear()
            f.send_keys(value)

        def run_count():
            return len(browser.find_elements(By.CSS_SELECTOR, ".session-run"))

        def press_run():
            before = run_count()
            find(By.ID, "run").click()
            wait.until(lambda b: run_count() == before + 1)

        step("open the page")
        browser.get(server.url)
        wait.until(lambda b: b.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")

        step("every example, loaded into the form and saved as INPUT, gives the same figures")
        examples = server.json("GET", "/api/examples")[1]
        assert len(examples) >= 8, examples
        for example in examples:
            Select(find(By.ID, "examples")).select_by_visible_text(example["name"])
            saved = browser.execute_script("return formInput();")
            assert figures(console_result(helixor, saved)) == figures(console_result(helixor, example["input"])), \
                example["name"]

        step("pick the example cafe-three-variables, set DIAMHI= 60 and WEIGHT= 1300, press Run")
        Select(find(By.ID, "examples")).select_by_visible_text("cafe-three-variables")
        assert field("IOPT").get_attribute("value") == "2 3 4", field("IOPT").get_attribute("value")
        set_field("DIAMHI", "60")
        set_field("WEIGHT", "1300")
        press_run()
        top = wait.until(lambda b: b.find_element(By.ID, "answer-top-speed"))

        step("check the top speed shown against the run's RESULT.JSON")
        link = find(By.CSS_SELECTOR, "#answer a[download='RESULT.JSON']").get_attribute("href")
        path = link.split("127.0.0.1:%d" % server.port, 1)[1]
        status, _, data = server.request("GET", path)
        assert status == 200, status
        result = json.loads(data)
        final = result["final_design"]
        expected = final["full_throttle_performance"]["top_speed_mph"]
        assert float(top.get_attribute("data-value")) == expected, (top.get_attribute("data-value"), expected)
        assert top.find_element(By.CLASS_NAME, "value").text == "%.1f" % expected
        diameter = float(find(By.ID, "answer-diameter").get_attribute("data-value"))
        assert diameter == final["geometry"]["diameter_in"] and diameter <= 60.0 + 1e-9, diameter

        step("check that each plot drew its curves and that the blade drawing exists")
        for plot in ["plot-thrust-drag", "plot-power", "plot-rpm", "plot-efficiency", "plot-climb"]:
            curves = browser.find_elements(By.CSS_SELECTOR, "#%s svg path.curve" % plot)
            drawn = [c for c in curves if c.get_attribute("d").count("L") >= 5]
            assert drawn, "no curve on " + plot
        assert browser.find_elements(By.CSS_SELECTOR, "#blade-svg path.planform")
        assert len(browser.find_elements(By.CSS_SELECTOR, "#blade-svg path.section")) >= 2
        assert find(By.ID, "full-throttle").find_elements(By.TAG_NAME, "tr")
        find(By.ID, "answer").screenshot(os.path.join(shots, "web-answer.png"))
        find(By.ID, "blade-drawing").screenshot(os.path.join(shots, "web-blade.png"))
        browser.save_screenshot(os.path.join(shots, "web-page.png"))

        step("give DIAM= 500, press Run: the error shows next to DIAM")
        set_field("DIAM", "500")
        press_run()
        error = wait.until(lambda b: b.find_element(By.ID, "error-DIAM").text or None)
        assert "OUTSIDE ITS RANGE" in error, error
        assert "has-error" in find(By.ID, "row-DIAM").get_attribute("class")
        assert find(By.ID, "error-DIAMHI").text == ""

        step("set DIAM back, DIAMHI= 70, press Run, and compare run 1 with run 3")
        set_field("DIAM", "")
        set_field("DIAMHI", "70")
        press_run()
        wait.until(lambda b: b.find_element(By.ID, "answer-top-speed"))
        find(By.ID, "show-run-2").click()  # the run with the input error has no figures
        headers = [h.text for h in browser.find_elements(By.CSS_SELECTOR, "#compare-figures tr:first-child th")]
        assert len(headers) == 3 and headers[1].startswith("#1") and headers[2].startswith("#3"), headers
        cells = [c.text for c in browser.find_elements(By.CSS_SELECTOR, "#compare-figures tr:nth-child(2) td")]
        assert len(cells) == 2 and cells[0] != cells[1], cells  # two diameters
        series = [p.get_attribute("data-series") for p in
                  browser.find_elements(By.CSS_SELECTOR, "#plot-thrust-drag path.curve")]
        assert any(s.endswith("#1") for s in series) and any(s.endswith("#3") for s in series), series
        find(By.ID, "plots").screenshot(os.path.join(shots, "web-compare-plots.png"))
        find(By.ID, "compare").screenshot(os.path.join(shots, "web-compare.png"))

        step("sweep DIAMHI over 3 values")
        Select(find(By.ID, "sweep-input")).select_by_visible_text("DIAMHI")
        for name, value in [("sweep-from", "56"), ("sweep-to", "72"), ("sweep-count", "3")]:
            find(By.ID, name).clear()
            find(By.ID, name).send_keys(value)
        find(By.ID, "sweep").click()
        wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#sweep-plots svg path.curve")) == 3)
        step("passed; screenshots in " + shots)
        return 0
    finally:
        browser.quit()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
