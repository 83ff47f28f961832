<?xml version="1.0" encoding="utf-8"?>
<!-- The page of a type other than a class or interface: its declaration, the members of a record or helper,
     and its uses. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>
  <xsl:key name="owner" match="/Items/Item" use="OwnerTypeID"/>

  <xsl:template match="/">
    <xsl:variable name="self" select="id($selfID)"/>
    <xsl:call-template name="page">
      <xsl:with-param name="title"><xsl:call-template name="element-title"><xsl:with-param name="item" select="$self"/></xsl:call-template></xsl:with-param>
      <xsl:with-param name="body">
        <xsl:call-template name="element-heading"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <xsl:call-template name="facts"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <xsl:call-template name="comments"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <h2>Declaration</h2>
        <pre class="decl">{#Decl}</pre>
        <xsl:value-of select="$nl"/>
        <!-- The values of an enumeration are in its declaration already. -->
        <xsl:call-template name="members"><xsl:with-param name="members" select="key('owner', $selfID)[ClaScope]"/></xsl:call-template>
        <xsl:call-template name="ref-by"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <xsl:if test="$selfHasSource = '1'">
          <h2>Source</h2>
          <pre class="listing">{#Source}</pre>
          <xsl:value-of select="$nl"/>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
